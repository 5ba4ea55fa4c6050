// FloatText: exact round trips, the fixed texts stored files rely on, strict parsing and
// independence from the process locale.
#include "platform/services/float_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "support/scratch_dir.h"

namespace platform {
namespace {

// The same bits read as another type; memcpy because libc++ 13 has no std::bit_cast.
template <typename To, typename From>
To SameBits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

TEST(FloatTextTest, EveryFloatAndDoubleReadsBackBitForBit) {
  std::mt19937 bits(7);
  for (int i = 0; i < 200000; ++i) {
    const float value = SameBits<float>(static_cast<uint32_t>(bits()));
    if (std::isnan(value)) continue;
    const std::optional<float> back = FloatText::ParseFloat(FloatText::Format(value));
    ASSERT_TRUE(back.has_value()) << FloatText::Format(value);
    ASSERT_EQ(SameBits<uint32_t>(*back), SameBits<uint32_t>(value)) << FloatText::Format(value);
  }
  std::mt19937_64 wide(7);
  for (int i = 0; i < 200000; ++i) {
    const double value = SameBits<double>(static_cast<uint64_t>(wide()));
    if (std::isnan(value)) continue;
    const std::optional<double> back = FloatText::ParseDouble(FloatText::Format(value));
    ASSERT_TRUE(back.has_value()) << FloatText::Format(value);
    ASSERT_EQ(SameBits<uint64_t>(*back), SameBits<uint64_t>(value));
  }
}

TEST(FloatTextTest, WritesTheShortestInvariantText) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c :
       {Case{0.1f, "0.1"}, Case{0.5f, "0.5"}, Case{-2.0f, "-2"}, Case{1e20f, "1e+20"},
        Case{100000.0f, "100000"}, Case{-0.0f, "-0"}, Case{inf, "inf"}, Case{-inf, "-inf"},
        Case{std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
    EXPECT_EQ(FloatText::Format(c.value), c.text);
  }
  // A float widened to double is written with the double's digits, not the float's.
  EXPECT_EQ(FloatText::Format(0.1), "0.1");
  EXPECT_NE(FloatText::Format(static_cast<double>(0.1f)), "0.1");
}

TEST(FloatTextTest, ParseTakesWholeNumbersOnly) {
  for (const char* bad : {"", "   ", "abc", "1,5", "0.5x", "1e", "--1", "0x10", "1 2", "+"}) {
    EXPECT_FALSE(FloatText::ParseFloat(bad).has_value()) << '"' << bad << '"';
    EXPECT_FALSE(FloatText::ParseDouble(bad).has_value()) << '"' << bad << '"';
  }
  EXPECT_EQ(FloatText::ParseFloat("  -1.25\t"), -1.25f);
  EXPECT_EQ(FloatText::ParseFloat(".5"), 0.5f);
  EXPECT_TRUE(std::isnan(*FloatText::ParseFloat("nan")));
  EXPECT_EQ(FloatText::ParseFloat("-inf"), -std::numeric_limits<float>::infinity());
  // Rounded once to the nearest float, not through a double: this text lies just above the
  // halfway point between two floats, and double rounding would land on the lower one.
  EXPECT_EQ(FloatText::ParseFloat("1.00000005960464477550"), std::nextafter(1.0f, 2.0f));
}

TEST(FloatTextTest, IntegersAreStrictAndRangeChecked) {
  EXPECT_EQ(FloatText::ParseInt64("-9223372036854775808"), std::numeric_limits<long long>::min());
  EXPECT_EQ(FloatText::ParseInt64(" 9223372036854775807 "), std::numeric_limits<long long>::max());
  EXPECT_EQ(FloatText::ParseInt32("-2147483648"), std::numeric_limits<int>::min());
  EXPECT_EQ(FloatText::ParseInt32("0042"), 42);
  for (const char* bad : {"", "9223372036854775808", "1.0", "1e3", "12a", "+5", "- 1", "0x1F"}) {
    EXPECT_FALSE(FloatText::ParseInt64(bad).has_value()) << '"' << bad << '"';
  }
  EXPECT_FALSE(FloatText::ParseInt32("2147483648").has_value());
  EXPECT_FALSE(FloatText::ParseInt32("-2147483649").has_value());
}

// A C locale whose decimal mark is a comma: an installed one, else one built for this test
// (glibc reads LOCPATH whenever setlocale is called).
bool SetCommaLocale(const std::filesystem::path& scratch) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') return true;
  }
  std::filesystem::create_directories(scratch);
  const std::string build =
      "localedef -i de_DE -f ISO-8859-1 '" + (scratch / "de_DE").string() + "' >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0) return false;
  setenv("LOCPATH", scratch.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE") && *std::localeconv()->decimal_point == ',';
}

struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(FloatTextTest, IgnoresTheProcessLocale) {
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const std::locale savedCpp =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const testing_support::ScratchDir scratch("locale");
  const bool haveCommaC = SetCommaLocale(scratch.path());

  EXPECT_EQ(FloatText::Format(0.5f), "0.5");
  EXPECT_EQ(FloatText::Format(1234.5), "1234.5");
  EXPECT_EQ(FloatText::ParseFloat("0.5"), 0.5f);
  EXPECT_FALSE(FloatText::ParseFloat("0,5").has_value());

  std::locale::global(savedCpp);
  std::setlocale(LC_ALL, savedC.c_str());
  if (!haveCommaC) GTEST_SKIP() << "no comma-decimal C locale here; checked the C++ locale only";
}

}  // namespace
}  // namespace platform
