// Text encodings of 64-bit numbers and points in the settings store.
#include "progression/stored_state/stored_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/services/float_text.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "progression/stored_state/stored_range.h"

namespace {

// Stored texts are echoed into warnings; a huge one is cut so the log stays readable.
constexpr size_t kMaxEchoedChars = 80;

}  // namespace

// ParseInt64 reads back whatever this writes, down to the lowest value, "-9223372036854775808".
std::string StoredText::FormatInt64(int64_t value) { return std::to_string(value); }

std::optional<int64_t> StoredText::ParseInt64(std::string_view text, std::string_view key) {
  // from_chars takes exactly an optional '-' and digits, and reports overflow.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Stopping short of the end counts as failure: "12abc" yields 12 but leaves ptr at the 'a', so
  // the whole text is refused rather than half read. A leading '+' or space fails through ec.
  if (text.empty() || ec != std::errc() || ptr != end) {
    WarnUnreadable(key, text, "a whole number");
    return std::nullopt;
  }
  return value;
}

// An absent row and an unreadable one end in the same fallback; any warning has been logged by
// then, in StoredRange::String or ParseInt64.
int64_t StoredText::GetInt64(std::string_view key, std::string_view absentText) {
  if (const std::optional<std::string> text = StoredRange::String(key)) {
    if (auto value = ParseInt64(*text, key)) return *value;
  }
  // The result of from_chars is not checked here, so an absentText without leading digits, or one
  // too big for 64 bits, leaves this 0 and gives no warning.
  int64_t fallback = 0;
  std::from_chars(absentText.data(), absentText.data() + absentText.size(), fallback);
  return fallback;
}

void StoredText::SetInt64(std::string_view key, int64_t value) {
  platform::SettingsStore::Current().SetString(key, FormatInt64(value));
}

std::string StoredText::FormatPoint(glm::vec3 point) {
  return platform::FloatText::Format(point.x) + "," + platform::FloatText::Format(point.y) + "," +
         platform::FloatText::Format(point.z);
}

std::optional<glm::vec3> StoredText::ParsePoint(std::string_view text, std::string_view key) {
  if (text.empty()) return std::nullopt;
  std::array<float, 3> parts{};
  std::string_view rest = text;
  // Each pass cuts one part off the front of rest. "1,2" fails on the second pass, where no comma
  // is left but a third part is still due. With "1,2,3,4" the third pass reads "3" and the
  // remainder is ignored.
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos && i + 1 < parts.size()) {
      WarnUnreadable(key, text, "three numbers joined by \",\"");
      return std::nullopt;
    }
    // Without a comma the count is npos, and substr then takes all that is left, which is how the
    // last part is read.
    const auto part = platform::FloatText::ParseFloat(rest.substr(0, comma));
    if (!part || !std::isfinite(*part)) {
      WarnUnreadable(key, text, "three numbers joined by \",\"");
      return std::nullopt;
    }
    parts[i] = *part;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return glm::vec3(parts[0], parts[1], parts[2]);
}

std::optional<glm::vec3> StoredText::GetPoint(std::string_view key) {
  const std::optional<std::string> text = StoredRange::String(key);
  return text ? ParsePoint(*text, key) : std::nullopt;
}

void StoredText::SetPoint(std::string_view key, glm::vec3 point) {
  platform::SettingsStore::Current().SetString(key, FormatPoint(point));
}

void StoredText::WarnUnreadable(std::string_view key, std::string_view text,
                                std::string_view what) {
  // The cut is made before the message is built: a text of 81 chars shows its first 80 and "...",
  // one of exactly 80 is shown whole.
  std::string shown(text.substr(0, kMaxEchoedChars));
  if (text.size() > kMaxEchoedChars) shown += "...";
  platform::Log::Warning("Stored value \"" + std::string(key) + "\" is not " + std::string(what) +
                         " (\"" + shown + "\"); it reads as absent.");
}
