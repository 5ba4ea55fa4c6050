// The two number formats behind ToUnitString: "{0:0}" (no decimals) and "{0:0.0}" (one decimal).
// A float is first taken to 7 significant digits (a double to 15), rounding the exact binary
// value to nearest with ties to even; the result is then rounded to the shown decimals with
// halves away from zero. So 1.25 shows as 1.3 and 1.0499999 as 1.1, where printf's one-step
// rounding of the binary value gives 1.2 and 1.0.
#include "helpers/number_extensions.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

namespace Velka::Helpers {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// A decimal number: digits d0 d1 d2 ... meaning d0.d1d2... × 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion of |v| (finite, non-zero), long enough to show every digit.
Decimal ExactDigits(double v) {
  v = std::fabs(v);
  // A float has at most 112 significant digits; a double at or above 1 and below 1e20 has at
  // most 20 + 52; anything else may need up to 767.
  int precision = 800;
  if (v <= static_cast<double>(FLT_MAX) && static_cast<double>(static_cast<float>(v)) == v) {
    precision = 120;
  } else if (v >= 1 && v < 1e20)
    precision = 80;
  std::string s = fmt::format("{:.{}e}", v, precision);
  size_t e = s.find('e');
  Decimal d;
  d.digits.reserve(e);
  for (size_t i = 0; i < e; ++i) {
    if (s[i] != '.') d.digits.push_back(s[i]);
  }
  d.exponent = std::stoi(s.substr(e + 1));
  return d;
}

// Adds one at digit index `last` and carries; may prepend a digit.
void RoundUpAt(Decimal& d, int last) {
  for (int i = last; i >= 0; --i) {
    if (d.digits[static_cast<size_t>(i)] != '9') {
      ++d.digits[static_cast<size_t>(i)];
      return;
    }
    d.digits[static_cast<size_t>(i)] = '0';
  }
  d.digits.insert(d.digits.begin(), '1');
  ++d.exponent;
}

// Keeps `n` significant digits, rounding to nearest, ties to even (the exact value decides).
void RoundSignificant(Decimal& d, int n) {
  auto count = static_cast<int>(d.digits.size());
  if (count <= n) return;
  char next = d.digits[static_cast<size_t>(n)];
  bool up = next > '5';
  if (next == '5') {
    bool restZero =
        d.digits.find_first_not_of('0', static_cast<size_t>(n) + 1) == std::string::npos;
    up = !restZero || (d.digits[static_cast<size_t>(n) - 1] - '0') % 2 == 1;
  }
  d.digits.resize(static_cast<size_t>(n));
  if (up) RoundUpAt(d, n - 1);
}

// Text of |value| with `decimals` digits after the point, taken to `significant` digits first and
// then rounded half away from zero. Returns the sign apart so that a rounded zero has none.
std::string FixedText(double value, int significant, int decimals, bool& negative) {
  negative = false;
  if (value == 0)
    return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
  Decimal d = ExactDigits(value);
  RoundSignificant(d, significant);
  // Digits kept: those before the point and `decimals` after it.
  int keep = d.exponent + 1 + decimals;
  if (keep < 0) {
    d.digits.assign(1, '0');  // assign(count, char): g++ 12 -O3 misreads assign("0") as overlapping
    d.exponent = -decimals - 1;
  } else if (keep < static_cast<int>(d.digits.size())) {
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    if (keep == 0) {
      d.digits.assign(1, up ? '1' : '0');
      if (up) d.exponent += 1;
    } else {
      d.digits.resize(static_cast<size_t>(keep));
      if (up) RoundUpAt(d, keep - 1);
    }
  }
  // Lay the digits out around the point.
  std::string intPart;
  std::string fracPart;
  for (int pos = std::max(d.exponent, 0); pos >= -decimals; --pos) {
    int index = d.exponent - pos;
    char c = index >= 0 && index < static_cast<int>(d.digits.size())
                 ? d.digits[static_cast<size_t>(index)]
                 : '0';
    (pos >= 0 ? intPart : fracPart).push_back(c);
  }
  bool nonZero = (intPart + fracPart).find_first_not_of('0') != std::string::npos;
  negative = value < 0 && nonZero;
  return decimals > 0 ? intPart + "." + fracPart : intPart;
}

std::string Format(double value, int significant, int decimals) {
  bool negative = false;
  std::string text = FixedText(value, significant, decimals, negative);
  return negative ? "-" + text : text;
}

// "{0:0}" and "{0:0.0}" of a float and of a double.
std::string Whole(float v) { return Format(static_cast<double>(v), kFloatDigits, 0); }
std::string OneDecimal(float v) { return Format(static_cast<double>(v), kFloatDigits, 1); }
std::string OneDecimal(double v) { return Format(v, kDoubleDigits, 1); }

std::string Trim(std::string s) {
  for (char c : {'0', '.', ','}) {
    while (!s.empty() && s.back() == c) s.pop_back();
  }
  return s;
}

// NaN and the infinities have no short form worth a letter.
bool NonFinite(float o, std::string& text) {
  if (std::isnan(o))
    text = "NaN";
  else if (std::isinf(o))
    text = o > 0 ? "Infinity" : "-Infinity";
  else
    return false;
  return true;
}

}  // namespace

std::string NumberExtensions::ToUnitString(float o, std::string_view format) {
  (void)format;
  std::string special;
  if (NonFinite(o, special)) return special;
  if (o >= 1e9f) return Trim(OneDecimal(o / 1e9f)) + "B";
  if (o >= 1e6f) return Trim(OneDecimal(o / 1e6f)) + "M";
  if (o >= 1e3f) return Trim(OneDecimal(o / 1e3f)) + "K";
  return Whole(o);
}

std::string NumberExtensions::ToUnitString(int32_t o) {
  auto f = static_cast<float>(o);
  if (o >= 1'000'000'000) return Trim(OneDecimal(f / 1e9f)) + "B";
  if (o >= 1'000'000) return Trim(OneDecimal(f / 1e6f)) + "M";
  if (o >= 1'000) return Trim(OneDecimal(f / 1e3f)) + "K";
  return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(uint32_t o) {
  auto d = static_cast<double>(o);
  if (o >= 1'000'000'000u) return OneDecimal(d / 1e9) + "B";
  if (o >= 1'000'000u) return OneDecimal(d / 1e6) + "M";
  if (o >= 1'000u) return OneDecimal(d / 1e3) + "K";
  return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(int64_t o) {
  struct Tier {
    int64_t threshold;
    double divisor;
    const char* letter;
  };
  static constexpr Tier kTiers[] = {{1'000'000'000'000'000'000, 1e18, "S"},
                                    {1'000'000'000'000'000, 1e15, "Q"},
                                    {1'000'000'000'000, 1e12, "T"},
                                    {1'000'000'000, 1e9, "B"},
                                    {1'000'000, 1e6, "M"},
                                    {1'000, 1e3, "K"}};
  for (const Tier& t : kTiers) {
    if (o >= t.threshold) return Trim(OneDecimal(static_cast<double>(o) / t.divisor)) + t.letter;
  }
  return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(uint64_t o) {
  struct Tier {
    uint64_t threshold;
    double divisor;
    const char* letter;
  };
  // The 10^18 tier shares "B" with the 10^9 tier, and 10^15 is "A".
  static constexpr Tier kTiers[] = {{1'000'000'000'000'000'000u, 1e18, "B"},
                                    {1'000'000'000'000'000u, 1e15, "A"},
                                    {1'000'000'000'000u, 1e12, "T"},
                                    {1'000'000'000u, 1e9, "B"},
                                    {1'000'000u, 1e6, "M"},
                                    {1'000u, 1e3, "K"}};
  for (const Tier& t : kTiers) {
    if (o >= t.threshold) return OneDecimal(static_cast<double>(o) / t.divisor) + t.letter;
  }
  return std::to_string(o);
}

}  // namespace Velka::Helpers
