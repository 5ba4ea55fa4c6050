// Text encodings of values the settings store has no type for: 64-bit whole numbers (balances,
// prices, time stamps) and 3D points (the high score), plus enum names for keys. A text that
// does not read back is treated as absent and a warning names its key, so bad stored data never
// stops the game. Used by SaveLoadManager and the finish line.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/fields.h"

class StoredText {
 public:
  /// Decimal text: optional minus sign and digits.
  static std::string FormatInt64(int64_t value);
  /// The number, or nullopt (and a warning naming `key`) when `text` is not decimal digits with
  /// an optional leading minus sign, or does not fit 64 bits.
  static std::optional<int64_t> ParseInt64(std::string_view text, std::string_view key);
  /// The 64-bit number stored as text under `key`; `absentText` is read when the key is absent
  /// or its text does not parse.
  static int64_t GetInt64(std::string_view key, std::string_view absentText);
  static void SetInt64(std::string_view key, int64_t value);

  /// "x,y,z", each component as invariant shortest round-trip float text.
  static std::string FormatPoint(glm::vec3 point);
  /// The first three ","-separated parts as floats. Empty text is "no point" (nullopt, no
  /// warning); anything else that does not read as three finite floats is nullopt with a warning.
  static std::optional<glm::vec3> ParsePoint(std::string_view text, std::string_view key);
  /// The point stored under `key`, or nullopt when absent, empty or unreadable.
  static std::optional<glm::vec3> GetPoint(std::string_view key);
  static void SetPoint(std::string_view key, glm::vec3 point);

  /// The value's name as data files spell it ("Rate"); the decimal value for an unnamed one.
  template <class E>
  static std::string EnumName(E value);

  /// Logs the warning every unreadable stored value gets.
  static void WarnUnreadable(std::string_view key, std::string_view text, std::string_view what);
};

template <class E>
std::string StoredText::EnumName(E value) {
  const int v = static_cast<int>(value);
  if (const auto* named = platform::EnumNames<E>::Get().FindByValue(v)) {
    return std::string(named->first);
  }
  return std::to_string(v);
}
