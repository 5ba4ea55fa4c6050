// Reads of stored values that may have been damaged or edited by hand: a row of another kind
// reads as absent, and a value outside its key's range reads as absent or is clamped, each with
// one warning naming the key. Clamping is kept for progress that a default would wipe out (a
// stat or card level above the top); everything else reads as absent. Used by SaveLoadManager,
// the stat rows and the card collection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class StoredRange {
 public:
  /// The int stored under `key`; nullopt when absent or stored as another kind (warned).
  static std::optional<int32_t> Int(std::string_view key);
  /// The float stored under `key`; nullopt when absent or stored as another kind (warned).
  static std::optional<float> Float(std::string_view key);
  /// The text stored under `key`; nullopt when absent or stored as another kind (warned).
  static std::optional<std::string> String(std::string_view key);

  /// The int under `key` when it lies in [lo, hi]; `absent` when there is none, or (warned)
  /// when it lies outside.
  static int32_t IntIn(std::string_view key, int32_t lo, int32_t hi, int32_t absent);

  /// Logs the warning for `value` stored under `key` outside `range`: it reads as absent, or as
  /// `takenAs` when given.
  static void WarnOutOfRange(std::string_view key, std::string_view value, std::string_view range,
                             std::optional<std::string_view> takenAs = std::nullopt);
  /// `value` clamped into [lo, hi], warned about (naming `key`) when it had to move.
  static int32_t Clamp(std::string_view key, int32_t value, int32_t lo, int32_t hi);

  /// True the first time this bad `value` of `key` is met: a value read at every level start
  /// is told once.
  static bool FirstTime(std::string_view key, std::string_view value);

 private:
  static void WarnWrongKind(std::string_view key, std::string_view kind);
};
