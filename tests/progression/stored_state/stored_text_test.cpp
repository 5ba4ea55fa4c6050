// StoredText: the point text of the high score and the 64-bit number text, including the texts
// that must read as absent.
#include "progression/stored_state/stored_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/services/log.h"
#include "progression/stored_state/currency_types.h"
#include "support/engine_fixture.h"

namespace {

using platform::Log;

// These tests turn points and 64-bit numbers into text and back, partly through the store and
// partly by calling the parsers directly with a text and the key to name in a warning. An
// unreadable text gives an empty optional and a warning, so the tables check result and log
// together.
class StoredTextTest : public testing_support::EngineFixture {};

TEST_F(StoredTextTest, PointsRoundTripExactly) {
  // The values stress the text form: a fraction without an exact binary form, a very small number,
  // and values at the edges of the normal float range.
  const glm::vec3 points[] = {
      {1.5f, -2.0f, 0.1f}, {0.0f, 1e-7f, 123456.789f}, {-0.0f, 3.4028235e38f, -1.17549435e-38f}};
  for (const auto& p : points) {
    StoredText::SetPoint("highScore", p);
    const auto back = StoredText::GetPoint("highScore");
    ASSERT_TRUE(back.has_value()) << store.GetString("highScore");
    // The comparison is exact, so the text needs enough digits to restore the same float. It does
    // not tell -0 from 0, which compare equal.
    EXPECT_EQ(*back, p) << store.GetString("highScore");
  }
  // The shortest text that restores the float is used: "0.1" and not a long expansion, "-2"
  // without decimals.
  EXPECT_EQ(StoredText::FormatPoint({1.5f, -2.0f, 0.1f}), "1.5,-2,0.1");
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(StoredTextTest, PointTexts) {
  struct Case {
    const char* text;
    std::optional<glm::vec3> expected;
    bool warns;
  };
  // Spaces around a part are allowed, but a part must otherwise be a finite number throughout, so
  // "3x", "nan" and "inf" are refused.
  const Case cases[] = {
      {"", std::nullopt, false},  // no marker stored yet
      {"1,2,3", glm::vec3(1, 2, 3), false},
      {" 1 , 2 ,3", glm::vec3(1, 2, 3), false},
      {"1,2,3,9", glm::vec3(1, 2, 3), false},  // only the first three parts count
      {"1,2", std::nullopt, true},
      {"1,,3", std::nullopt, true},
      {"a,b,c", std::nullopt, true},
      {"1;2;3", std::nullopt, true},
      {"1,2,nan", std::nullopt, true},
      {"1,2,inf", std::nullopt, true},
      {"1,2,3x", std::nullopt, true},
  };
  for (const auto& c : cases) {
    Log::ClearCaptured();
    EXPECT_EQ(StoredText::ParsePoint(c.text, "highScore"), c.expected) << '"' << c.text << '"';
    // The flag is compared both ways, so a readable text that warned would fail too.
    EXPECT_EQ(Log::CapturedContains(Log::Level::Warning, "highScore"), c.warns)
        << '"' << c.text << '"';
  }
  EXPECT_FALSE(StoredText::GetPoint("highScore").has_value()) << "absent key";
}

TEST_F(StoredTextTest, WholeNumberTexts) {
  struct Case {
    const char* text;
    std::optional<int64_t> expected;
  };
  // Both ends of the int64_t range are read, and one above the upper end is refused instead of
  // wrapping. A plus sign, a trailing space and an exponent are refused too.
  const Case cases[] = {
      {"0", 0},
      {"-1", -1},
      {"2147483648", 2147483648LL},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {"5 ", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& c : cases) {
    Log::ClearCaptured();
    EXPECT_EQ(StoredText::ParseInt64(c.text, "Currency_Coins"), c.expected) << '"' << c.text << '"';
    // A warning is expected exactly when there is no value, so the table needs no column for it.
    EXPECT_EQ(Log::CapturedContains(Log::Level::Warning, "Currency_Coins"), !c.expected.has_value())
        << '"' << c.text << '"';
  }
}

TEST_F(StoredTextTest, EnumNamesBuildKeys) {
  EXPECT_EQ(StoredText::EnumName(CurrencyTypes::Coins), "Coins");
  // A value without a name falls back to its number, so a key built from it is still distinct.
  EXPECT_EQ(StoredText::EnumName(static_cast<CurrencyTypes>(7)), "7");
}

}  // namespace
