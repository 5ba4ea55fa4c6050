// Float and whole-number text that ignores the C and C++ locales: {fmt}'s shortest round-trip
// form for writing, fast_float (floats) and std::from_chars (integers) for reading. Used by the
// stored state and the high-score point.
#include "platform/services/float_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <system_error>

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  // Parsed straight into T, so a float is rounded once, not through a double first.
  const auto result = fast_float::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::string FloatText::Format(float value) { return fmt::format("{}", value); }
std::string FloatText::Format(double value) { return fmt::format("{}", value); }

std::optional<float> FloatText::ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> FloatText::ParseDouble(std::string_view text) {
  return ParseReal<double>(text);
}

std::optional<long long> FloatText::ParseInt64(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes an optional '-' and digits only, and reports overflow as an error.
  const auto result = std::from_chars(text.data(), end, value, 10);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

std::optional<int> FloatText::ParseInt32(std::string_view text) {
  const std::optional<long long> wide = ParseInt64(text);
  if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*wide);
}

}  // namespace platform
