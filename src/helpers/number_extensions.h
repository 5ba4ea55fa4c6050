// NumberExtensions: the short number text of every on-screen number (counters, gates, prices,
// damage): the whole number below 1000, above it the value in thousands, millions... with one
// decimal and a unit letter. Each overload keeps its own letters, precision and trimming.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velka::Helpers {

class NumberExtensions {
 public:
  /// "999", "1.5K", "12M", "-5000". `format` is accepted and has no effect.
  static std::string ToUnitString(float o, std::string_view format = {});
  /// Like the float form, the value converted to float first: "2.1B".
  static std::string ToUnitString(int32_t o);
  /// Keeps the decimal: "1.0K", "1.2M".
  static std::string ToUnitString(uint32_t o);
  /// Divides in double precision, letters up to "T", "Q", "S": "1Q", "5S".
  static std::string ToUnitString(int64_t o);
  /// Keeps the decimal; its 10^15 and 10^18 letters are "A" and "B": "2.0A", "1.0B".
  static std::string ToUnitString(uint64_t o);

  /// Other spellings of the integer widths (long long, short...) take the overload of their size.
  template <std::integral I>
  requires(!std::is_same_v<I, bool> && !std::is_same_v<I, int32_t> &&
           !std::is_same_v<I, uint32_t> && !std::is_same_v<I, int64_t> &&
           !std::is_same_v<I, uint64_t>) static std::string ToUnitString(I o) {
    if constexpr (std::is_signed_v<I>) {
      if constexpr (sizeof(I) <= 4)
        return ToUnitString(static_cast<int32_t>(o));
      else
        return ToUnitString(static_cast<int64_t>(o));
    } else {
      if constexpr (sizeof(I) <= 4)
        return ToUnitString(static_cast<uint32_t>(o));
      else
        return ToUnitString(static_cast<uint64_t>(o));
    }
  }
};

}  // namespace Velka::Helpers
