// Locale-independent float text: {fmt}'s shortest round-trip form and fast_float's parser.
// Never the C locale functions, so a stored "0.5" reads back the same everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FloatText {
 public:
  /// Shortest text that reads back as exactly `value` ("0.1", "1e+20", "nan", "inf").
  static std::string Format(float value);
  static std::string Format(double value);
  /// The whole text must be a number (surrounding spaces allowed); otherwise nullopt.
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  /// Whole numbers in the same strict manner (no trailing garbage, no overflow).
  static std::optional<long long> ParseInt64(std::string_view text);
  static std::optional<int> ParseInt32(std::string_view text);
};

}  // namespace platform
