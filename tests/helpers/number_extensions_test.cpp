// ToUnitString: the tiers, letters and trims of each overload, and the two-step rounding
// (7 or 15 significant digits, then halves away from zero) where one-step rounding would differ.
#include "helpers/number_extensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using Velka::Helpers::NumberExtensions;

namespace {

struct Case {
  std::string call;
  std::string text;
  std::string expected;
};

Case F(float v, const char* expected) {
  return {"float " + std::to_string(v), NumberExtensions::ToUnitString(v), expected};
}
template <class I>
Case I_(const char* type, I v, const char* expected) {
  return {std::string(type) + " " + std::to_string(v), NumberExtensions::ToUnitString(v), expected};
}

TEST(NumberExtensions, ShortTextOfEveryOverload) {
  const Case cases[] = {
      // float
      F(999, "999"),
      F(999.5f, "1000"),  // below the 1000 tier, its whole-number text is 1000
      F(1000, "1K"),
      F(1500, "1.5K"),
      F(2000, "2K"),
      F(12'000'000, "12M"),
      F(-5000, "-5000"),
      F(1250, "1.3K"),        // 1.25 exactly: half away from zero, not to even (1.2K)
      F(1049.9999f, "1.1K"),  // 1.0499999 → 7 digits 1.050000 → 1.1; one step would give 1.0K
      F(999'999, "1000K"),    // 999.999 rounds up but stays in the K tier
      F(123'456'789, "123.5M"),
      F(2.5f, "3"),
      F(0.5f, "1"),
      F(-2.5f, "-3"),
      F(-123'456'789, "-123456800"),  // 7 significant digits, then zeros
      F(-0.4f, "0"),                  // no minus sign on a zero
      F(1e12f, "1000B"),
      // int: converted to float, the float's letters and trims
      I_("int", int32_t{1'000'000'000}, "1B"),
      I_("int", int32_t{2'147'483'647}, "2.1B"),
      I_("int", int32_t{1'250}, "1.3K"),
      I_("int", int32_t{999}, "999"),
      I_("int", int32_t{-2'000'000}, "-2000000"),
      // long: double precision, 15 digits, letters to S
      I_("long", int64_t{999}, "999"),
      I_("long", int64_t{1'230'000}, "1.2M"),
      I_("long", int64_t{1'000'000'000'000'000}, "1Q"),
      I_("long", int64_t{5'000'000'000'000'000'000}, "5S"),
      I_("long", int64_t{1'250}, "1.3K"),
      I_("long", int64_t{1'000'000'000'000}, "1T"),
      I_("long", int64_t{1'249'999'999'999'999}, "1.3Q"),  // 15 digits: 1.25000000000000
      I_("long", std::numeric_limits<int64_t>::max(), "9.2S"),
      // uint: keeps its .0
      I_("uint", uint32_t{1000}, "1.0K"),
      I_("uint", uint32_t{1'240'000}, "1.2M"),
      I_("uint", uint32_t{999}, "999"),
      I_("uint", uint32_t{1'250}, "1.3K"),
      I_("uint", std::numeric_limits<uint32_t>::max(), "4.3B"),
      // ulong: "A" at 10^15 and "B" again at 10^18
      I_("ulong", uint64_t{1'000'000'000'000'000'000u}, "1.0B"),
      I_("ulong", uint64_t{2'000'000'000'000'000u}, "2.0A"),
      I_("ulong", uint64_t{3'000'000'000'000u}, "3.0T"),
      I_("ulong", std::numeric_limits<uint64_t>::max(), "18.4B"),
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.call;
}

TEST(NumberExtensions, FormatArgumentAndOtherIntegerSpellingsChangeNothing) {
  EXPECT_EQ(NumberExtensions::ToUnitString(1500.0f, "0.0"), "1.5K");
  EXPECT_EQ(NumberExtensions::ToUnitString(1500.0f, "anything"), "1.5K");
  EXPECT_EQ(NumberExtensions::ToUnitString(1'000'000'000'000'000LL), "1Q") << "long long is long";
  EXPECT_EQ(NumberExtensions::ToUnitString(1000ULL), "1.0K");
  EXPECT_EQ(NumberExtensions::ToUnitString(short{1500}), "1.5K");
}

TEST(NumberExtensions, NonFiniteFloatsGiveTheirName) {
  EXPECT_EQ(NumberExtensions::ToUnitString(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(NumberExtensions::ToUnitString(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(NumberExtensions::ToUnitString(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
