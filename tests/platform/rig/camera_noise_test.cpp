// The tremble: still at zero gain, within amplitude × gain, smooth between close times, never
// leaping when the frequency gain changes, and the noise line itself safe for any input.
#include "platform/rig/camera_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rig/perlin_noise.h"

using namespace platform;

namespace {

constexpr double kSampleStep = 1.0 / 240.0;
// Long enough for the slowest axis, at frequency 0.1, to cross two whole units of the noise line.
constexpr double kSpanSeconds = 20.0;
// The steepest the noise line gets, in value per unit of input (about 3 for the quintic fade).
constexpr float kMaxSlope = 4.0f;

// Numbers the six axes in one run, 0 to 2 for position and 3 to 5 for rotation. AmplitudeOf and
// FrequencyOf must use the same numbering, or a value would be held against another axis's bound.
float AxisValue(const NoiseProfile::Offset& o, int axis) {
  return axis < 3 ? o.position[axis] : o.rotation[axis - 3];
}

struct ProfileCase {
  const char* name;
  float amplitudeGain;
  glm::vec3 positionAmplitude, positionFrequency, rotationAmplitude, rotationFrequency;
};

// The default profile has no z movement, so its bound there is zero and the axis may not move at
// all. The negative gain flips the sign of the offset, which is why the bounds below take the
// absolute value: 0.1 × -1.5 allows 0.15 either way.
const ProfileCase kProfiles[] = {
    {"default profile, unit gain",
     1,
     {0.05f, 0.05f, 0},
     {6, 7.3f, 5.1f},
     {0.5f, 0.5f, 0.3f},
     {5.7f, 6.6f, 4.4f}},
    {"big punch shake", 2.5f, {0.3f, 0.2f, 0.1f}, {12, 9, 15}, {3, 2, 1}, {10, 11, 8}},
    {"slow sway", 0.7f, {1, 0.5f, 0.25f}, {0.2f, 0.3f, 0.4f}, {2, 2, 2}, {0.1f, 0.2f, 0.3f}},
    {"negative gain", -1.5f, {0.1f, 0.1f, 0.1f}, {3, 4, 5}, {1, 1, 1}, {3, 4, 5}},
};

// Leaves frequencyGain at its default, so the tests that use At see the profile's own frequencies.
CameraNoise Make(const ProfileCase& c) {
  CameraNoise n;
  n.amplitudeGain = c.amplitudeGain;
  n.profile.positionAmplitude = c.positionAmplitude;
  n.profile.positionFrequency = c.positionFrequency;
  n.profile.rotationAmplitude = c.rotationAmplitude;
  n.profile.rotationFrequency = c.rotationFrequency;
  return n;
}

float AmplitudeOf(const ProfileCase& c, int axis) {
  return axis < 3 ? c.positionAmplitude[axis] : c.rotationAmplitude[axis - 3];
}
float FrequencyOf(const ProfileCase& c, int axis) {
  return axis < 3 ? c.positionFrequency[axis] : c.rotationFrequency[axis - 3];
}

TEST(CameraNoiseTest, ZeroGainHoldsTheViewStill) {
  for (const ProfileCase& c : kProfiles) {
    CameraNoise n = Make(c);
    // The amplitudes and frequencies stay as they were, so the stillness can come from the gain
    // alone. The comparison is exact because a product with zero leaves no remainder.
    n.amplitudeGain = 0;
    for (double t = 0; t < kSpanSeconds; t += kSampleStep) {
      const NoiseProfile::Offset o = n.At(t);
      ASSERT_EQ(o.position, glm::vec3(0)) << c.name << " at " << t;
      ASSERT_EQ(o.rotation, glm::vec3(0)) << c.name << " at " << t;
    }
  }
}

TEST(CameraNoiseTest, EachAxisStaysWithinAmplitudeTimesGainAndUsesMostOfIt) {
  for (const ProfileCase& c : kProfiles) {
    const CameraNoise n = Make(c);
    float peak[6] = {};
    for (double t = 0; t < kSpanSeconds; t += kSampleStep) {
      const NoiseProfile::Offset o = n.At(t);
      for (int axis = 0; axis < 6; ++axis) {
        const float v = std::abs(AxisValue(o, axis));
        const float bound = std::abs(AmplitudeOf(c, axis) * c.amplitudeGain);
        // The slack is relative and covers float rounding only; for a zero amplitude it vanishes
        // and the value must be exactly zero.
        ASSERT_LE(v, bound * (1 + 1e-6f)) << c.name << " axis " << axis << " at " << t;
        peak[axis] = std::max(peak[axis], v);
      }
    }
    // A noise that barely moves would pass the bound trivially.
    for (int axis = 0; axis < 6; ++axis) {
      const float bound = std::abs(AmplitudeOf(c, axis) * c.amplitudeGain);
      // For the punch shake's x axis the bound is 0.3 × 2.5 = 0.75, so the peak has to reach 0.225
      // at some point in the span.
      EXPECT_GE(peak[axis], 0.3f * bound) << c.name << " axis " << axis;
    }
  }
}

TEST(CameraNoiseTest, CloseTimesGiveCloseOffsets) {
  constexpr double kCloseSeconds = 1.0 / 600.0;
  for (const ProfileCase& c : kProfiles) {
    const CameraNoise n = Make(c);
    NoiseProfile::Offset prev = n.At(0);
    for (double t = kCloseSeconds; t < kSpanSeconds; t += kCloseSeconds) {
      const NoiseProfile::Offset o = n.At(t);
      for (int axis = 0; axis < 6; ++axis) {
        const float step = std::abs(AxisValue(o, axis) - AxisValue(prev, axis));
        // Amplitude × frequency × time step × steepest slope is the farthest an axis can go in one
        // step. For x in the default profile that is 0.05 × 6 / 600 × 4 = 0.002; the added 1e-6
        // absorbs rounding and keeps the limit usable for a zero amplitude.
        const float limit = std::abs(AmplitudeOf(c, axis) * c.amplitudeGain) *
                                FrequencyOf(c, axis) * static_cast<float>(kCloseSeconds) *
                                kMaxSlope +
                            1e-6f;
        ASSERT_LE(step, limit) << c.name << " axis " << axis << " at " << t;
      }
      prev = o;
    }
  }
}

TEST(CameraNoiseTest, SameTimeSameOffsetInAnyCopy) {
  // This profile has a nonzero amplitude on each axis, so a difference on any of them would show.
  const CameraNoise a = Make(kProfiles[1]);
  CameraNoise b = Make(kProfiles[1]);
  b.Advance(3.0f);  // its own clock plays no part in At
  for (double t : {0.0, 0.37, 12.5, 1234.567}) {
    EXPECT_EQ(a.At(t).position, b.At(t).position) << t;
    EXPECT_EQ(a.At(t).rotation, b.At(t).rotation) << t;
  }
}

TEST(CameraNoiseTest, ChangingTheFrequencyGainBendsThePaceWithoutAJump) {
  CameraNoise n = Make(kProfiles[0]);
  // 6000 steps make 100 seconds. If the gain multiplied the whole elapsed time, changing it here
  // would throw the sample point far along the noise line; it may only scale the steps that
  // follow.
  for (int i = 0; i < 6000; ++i) n.Advance(1.0f / 60.0f);  // deep into a level
  const NoiseProfile::Offset before = n.Current();
  n.frequencyGain = 5;  // a punch shake
  const NoiseProfile::Offset after = n.Current();
  // No Advance lies between the two readings, so they must match exactly, not just closely.
  EXPECT_EQ(before.position, after.position);
  EXPECT_EQ(before.rotation, after.rotation);
  const double t0 = n.noiseTime();
  n.Advance(0.1f);
  // A step of 0.1 s at gain 5 adds 0.5 to the noise time.
  EXPECT_NEAR(n.noiseTime() - t0, 0.5, 1e-6) << "noise time runs five times as fast";
}

TEST(PerlinNoiseTest, StaysInRangeIsContinuousAtCellEdgesAndTakesAnyInput) {
  for (double cell = -50; cell <= 50; cell += 1) {
    // Gradient noise is zero at each whole number, so neighbouring cells meet there.
    EXPECT_EQ(PerlinNoise::Sample(cell), 0.0f) << cell;
    EXPECT_NEAR(PerlinNoise::Sample(cell - 1e-7), PerlinNoise::Sample(cell + 1e-7), 1e-5) << cell;
  }
  const double inf = std::numeric_limits<double>::infinity();
  // 9.3e18 lies just outside the signed 64-bit range, where a plain cast of the cell number would
  // be undefined, and 4294967296.5 is half a cell past 2 to the 32nd. Infinity and NaN have no
  // cell at all, yet must still give a finite value within the range.
  for (double x : {1e300, -1e300, 9.3e18, -9.3e18, 4294967296.5, inf, -inf,
                   std::numeric_limits<double>::quiet_NaN()}) {
    const float v = PerlinNoise::Sample(x);
    EXPECT_TRUE(std::isfinite(v)) << x;
    EXPECT_LE(std::abs(v), 1.0f) << x;
  }
}

}  // namespace
