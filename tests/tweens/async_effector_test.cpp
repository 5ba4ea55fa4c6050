// Tween options: the default record, the constructed one, a given curve used as it is, and the
// error for a curve value outside LerpCurves.
#include "tweens/async_effector.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using AsyncOperands::TimeSteps;
using platform::EasingCurve;

TEST(AsyncEffector, DefaultIsEaseInOutOnePassUpdateWithNothingElse) {
  const AsyncEffector e;
  EXPECT_EQ(e.delay(), 0.0f);
  EXPECT_EQ(e.loop(), 0);
  EXPECT_EQ(e.timeStep(), TimeSteps::Update);
  EXPECT_FALSE(e.onComplete());
  ASSERT_EQ(e.lerpCurve().keys().size(), 2u);
  for (const auto& k : e.lerpCurve().keys()) {
    EXPECT_EQ(k.inSlope, 0.0f);
    EXPECT_EQ(k.outSlope, 0.0f);
  }
  // Two keys with flat slopes give 3u² - 2u³. At u = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(e.lerpCurve().Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
  // An absent effector becomes this one.
  EXPECT_EQ(AsyncEffector::OrDefault(std::nullopt).lerpCurve().Evaluate(0.25f),
            e.lerpCurve().Evaluate(0.25f));
}

TEST(AsyncEffector, ConstructedStoresEverythingUnchanged) {
  int calls = 0;
  // The null curve leaves the choice to the enum value. The loop count of -7 must come back as
  // given, since the record does not normalise it.
  const AsyncEffector e(LerpCurves::OutSine, 1.5f, -7, TimeSteps::UnscaledTime, nullptr,
                        [&] { ++calls; });
  EXPECT_EQ(e.delay(), 1.5f);
  EXPECT_EQ(e.loop(), -7);
  EXPECT_EQ(e.timeStep(), TimeSteps::UnscaledTime);
  e.onComplete()();
  EXPECT_EQ(calls, 1);
  // The expected 0.75 equals 1 - (1 - 0.5)², not the 0.707 that a true sine would give at the
  // midpoint.
  EXPECT_NEAR(e.lerpCurve().Evaluate(0.5f), 0.75f, 1e-6f);
}

TEST(AsyncEffector, AGivenCurveIsUsedItselfAndCurvesPlaysNoPart) {
  auto authored = std::make_shared<const EasingCurve>(
      std::vector<platform::CurveKey>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  // 99 would throw if it were looked up, so getting past this line shows that a given curve
  // bypasses the enum check.
  const AsyncEffector e(static_cast<LerpCurves>(99), 0, 0, TimeSteps::Update, authored);
  // Comparing addresses proves the curve is shared and not copied.
  EXPECT_EQ(e.sharedLerpCurve().get(), authored.get());
  EXPECT_EQ(e.lerpCurve().Evaluate(0.5f), 1.0f);
}

TEST(AsyncEffector, CurvesOutsideTheEnumIsAnOutOfRangeErrorNamingCurves) {
  for (int bad : {-1, 5, 1000}) {
    try {
      AsyncEffector e(static_cast<LerpCurves>(bad));
      // Reached only when the constructor returns normally. An exception of another type would
      // miss the catch below and also fail the test.
      ADD_FAILURE() << "no error for curves = " << bad;
    } catch (const std::out_of_range& err) {
      EXPECT_NE(std::string(err.what()).find("curves"), std::string::npos) << err.what();
    }
  }
  EXPECT_NO_THROW(AsyncEffector{LerpCurves::OutBack});
}

}  // namespace
