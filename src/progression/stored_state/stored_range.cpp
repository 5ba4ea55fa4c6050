/*
 * Reads settings whose stored value may be absent, of the wrong kind or out of range, and turns
 * each such case into a result the caller can handle. Int, Float and String return nullopt for the
 * first two cases; IntIn builds on Int and adds a range. Reads leave the store unchanged, so a bad
 * value is met again on the next read, and the warnings pass through FirstTime to be logged once
 * per key and value.
 */
#include "progression/stored_state/stored_range.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace {

platform::SettingsStore& Store() { return platform::SettingsStore::Current(); }

// Bad values already told, as key and value; bounded by what a damaged file holds.
std::set<std::string, std::less<>>& Told() {
  static std::set<std::string, std::less<>> told;
  return told;
}

}  // namespace

// A typed read gives its default for a row of another kind; two different defaults tell such
// a row apart from a stored value that happens to equal one of them.
std::optional<int32_t> StoredRange::Int(std::string_view key) {
  if (!Store().HasKey(key)) return std::nullopt;
  const int32_t v = Store().GetInt(key, 0);
  // A stored 7 returns at the first test. A stored 0 reads as 0 both times and is returned, while
  // a text row gives 0 and then 1, each time the default, and is reported.
  if (v != 0 || Store().GetInt(key, 1) != 1) return v;
  WarnWrongKind(key, "a whole number");
  return std::nullopt;
}

std::optional<float> StoredRange::Float(std::string_view key) {
  if (!Store().HasKey(key)) return std::nullopt;
  const float v = Store().GetFloat(key, 0.0f);
  if (v != 0.0f || Store().GetFloat(key, 1.0f) != 1.0f) return v;
  WarnWrongKind(key, "a number");
  return std::nullopt;
}

std::optional<std::string> StoredRange::String(std::string_view key) {
  if (!Store().HasKey(key)) return std::nullopt;
  std::string v = Store().GetString(key, "");
  // The second read is needed only for an empty result, which may be a stored empty text.
  if (!v.empty() || Store().GetString(key, "?") != "?") return v;
  WarnWrongKind(key, "a text");
  return std::nullopt;
}

int32_t StoredRange::IntIn(std::string_view key, int32_t lo, int32_t hi, int32_t absent) {
  const std::optional<int32_t> v = Int(key);
  if (!v) return absent;
  if (*v >= lo && *v <= hi) return *v;
  WarnOutOfRange(key, std::to_string(*v),
                 hi == std::numeric_limits<int32_t>::max() ? fmt::format("{} or more", lo)
                                                           : fmt::format("{} to {}", lo, hi));
  // An out-of-range value gives `absent`, not the nearest bound; Clamp is the one that keeps the
  // nearest bound.
  return absent;
}

int32_t StoredRange::Clamp(std::string_view key, int32_t value, int32_t lo, int32_t hi) {
  // std::clamp requires lo <= hi; otherwise the behaviour is undefined.
  const int32_t clamped = std::clamp(value, lo, hi);
  if (clamped != value) {
    WarnOutOfRange(key, std::to_string(value), fmt::format("{} to {}", lo, hi),
                   std::to_string(clamped));
  }
  return clamped;
}

bool StoredRange::FirstTime(std::string_view key, std::string_view value) {
  std::string entry;
  // The zero byte keeps pairs apart that would otherwise join to the same text, such as "a1" with
  // "2" and "a" with "12".
  entry.append(key).push_back('\0');
  entry.append(value);
  return Told().insert(std::move(entry)).second;
}

void StoredRange::WarnOutOfRange(std::string_view key, std::string_view value,
                                 std::string_view range, std::optional<std::string_view> takenAs) {
  if (!FirstTime(key, value)) return;
  platform::Log::Warning(fmt::format(
      "Stored value \"{}\" is out of range ({}; expected {}); {}.", key, value, range,
      takenAs ? fmt::format("it is taken as {}", *takenAs) : std::string("it reads as absent")));
}

void StoredRange::WarnWrongKind(std::string_view key, std::string_view kind) {
  // The expected kind stands in for the value, which a typed read can't obtain from such a row.
  if (!FirstTime(key, kind)) return;
  platform::Log::Warning(
      fmt::format("Stored value \"{}\" is not {} (the row holds another kind); it reads as absent.",
                  key, kind));
}
