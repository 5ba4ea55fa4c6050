// The easing curve: cubic Hermite between keys with slopes scaled by the key gap, held outside the
// keys; and the five built-in curves an AsyncEffector names, against their closed forms.
#include "platform/core/easing_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tweens/async_effector.h"

namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using platform::CurveKey;
using platform::EasingCurve;

TEST(EasingCurve, NoKeysIsZeroAndOneKeyIsHeld) {
  EXPECT_EQ(EasingCurve().Evaluate(0.5f), 0.0f);
  EasingCurve one({{2.0f, 7.0f, 3.0f, 3.0f}});
  for (float t : {-5.0f, 2.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(EasingCurve, HoldsEndValuesOutsideTheKeysIncludingInfinityAndNaN) {
  EasingCurve c({{0.0f, 1.0f, 5.0f, 5.0f}, {1.0f, 3.0f, -5.0f, -5.0f}});
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(c.Evaluate(-0.5f), 1.0f);
  EXPECT_EQ(c.Evaluate(-inf), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
  EXPECT_EQ(c.Evaluate(1.5f), 3.0f);
  EXPECT_EQ(c.Evaluate(inf), 3.0f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

// Keys two seconds apart: the slopes are per second, so the segment's tangents are 2·slope.
TEST(EasingCurve, SlopesAreScaledByTheKeyGap) {
  EasingCurve c({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 0.0f}});
  for (float t : {0.25f, 0.5f, 1.0f, 1.5f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-6f) << t;
  // Near the ends the curve leaves along the given slope.
  const float h = 1e-3f;
  EXPECT_NEAR(c.Evaluate(h) / h, 1.0f, 1e-2f);
}

TEST(EasingCurve, PicksTheSegmentOfManyKeysAndSortsThem) {
  // Given out of order; between neighbouring keys with zero slopes: smoothstep of the pair.
  EasingCurve c({{2.0f, 4.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {1.0f, 10.0f, 0, 0}});
  ASSERT_EQ(c.keys().front().time, 0.0f);
  EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
  EXPECT_NEAR(c.Evaluate(1.5f), 7.0f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.75f), 10.0f - 6.0f * (3 * 0.5625f - 2 * 0.421875f), 1e-5f);

  // Editing the keys and sorting again.
  c.keys().push_back({-1.0f, -3.0f, 0, 0});
  c.Sort();
  EXPECT_EQ(c.Evaluate(-2.0f), -3.0f);
  EXPECT_NEAR(c.Evaluate(-0.5f), -1.5f, 1e-5f);
}

struct BuiltInCase {
  LerpCurves curve;
  float (*closedForm)(float);
};

TEST(LerpCurvesTable, EachBuiltInCurveMatchesItsClosedForm) {
  const BuiltInCase cases[] = {
      {LerpCurves::Lineer, [](float t) { return t; }},
      {LerpCurves::InSine, [](float t) { return t * t; }},
      {LerpCurves::OutSine, [](float t) { return 2 * t - t * t; }},
      {LerpCurves::InBack, [](float t) { return 2.22f * t * t * t - 1.22f * t * t; }},
      {LerpCurves::OutBack, [](float t) { return 2.22f * t * t * t - 5.44f * t * t + 4.22f * t; }},
  };
  for (const BuiltInCase& c : cases) {
    const EasingCurve& curve = AsyncEffector(c.curve).lerpCurve();
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(curve.Evaluate(t), c.closedForm(t), 2e-6f)
          << "curve " << static_cast<int>(c.curve) << " at t = " << t;
    }
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.7f), 1.0f) << "held after the last key";
  }
}

TEST(LerpCurvesTable, BackCurvesDipAndOvershootByAboutFivePercent) {
  const EasingCurve& in = AsyncEffector(LerpCurves::InBack).lerpCurve();
  const EasingCurve& out = AsyncEffector(LerpCurves::OutBack).lerpCurve();
  float minIn = 1, minAt = 0, maxOut = 0, maxAt = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    if (in.Evaluate(t) < minIn) {
      minIn = in.Evaluate(t);
      minAt = t;
    }
    if (out.Evaluate(t) > maxOut) {
      maxOut = out.Evaluate(t);
      maxAt = t;
    }
  }
  EXPECT_NEAR(minIn, -0.055f, 0.005f);
  EXPECT_NEAR(minAt, 0.366f, 0.01f);
  EXPECT_NEAR(maxOut, 1.055f, 0.005f);
  EXPECT_NEAR(maxAt, 0.634f, 0.01f);
}

}  // namespace
