// The synthesised clips: their length, level, clean starts and ends, seamless music loops, the
// same samples every time, and clear refusals for what cannot be made.
#include "platform/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using platform::ClipSynth;

bool IsMusic(std::string_view name) { return name.rfind("backgroundMusic", 0) == 0; }

TEST(ClipSynthTest, EveryClipHasItsLengthALevelAndNoClick) {
  ASSERT_EQ(ClipSynth::Names().size(), 8u);
  for (std::string_view name : ClipSynth::Names()) {
    SCOPED_TRACE(std::string(name));
    const std::vector<float> s = ClipSynth::Render(name);
    EXPECT_EQ(s.size(), static_cast<size_t>(
                            std::lround(ClipSynth::LengthSeconds(name) * ClipSynth::kSampleRate)));
    double sum = 0;
    float peak = 0;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      sum += static_cast<double>(v) * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.4f);
    EXPECT_LE(peak, 0.95f) << "headroom below full scale";
    EXPECT_GT(std::sqrt(sum / static_cast<double>(s.size())), 0.03) << "not a near-silent blip";
    if (!IsMusic(name)) {
      // A sound effect starts from and returns to silence, so it never clicks.
      EXPECT_LT(std::abs(s.front()), 0.02f);
      EXPECT_LT(std::abs(s.back()), 0.01f);
    }
  }
}

TEST(ClipSynthTest, MusicLoopsJoinWithoutAJump) {
  for (std::string_view name : {"backgroundMusic1", "backgroundMusic2"}) {
    SCOPED_TRACE(std::string(name));
    const std::vector<float> s = ClipSynth::Render(name);
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
      biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    // The step from the last sample back to the first is no bigger than steps inside the loop.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
    EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
  }
}

TEST(ClipSynthTest, TheSameNameRendersTheSameSamples) {
  for (std::string_view name : ClipSynth::Names()) {
    EXPECT_EQ(ClipSynth::Render(name), ClipSynth::Render(name)) << name;
  }
  EXPECT_EQ(ClipSynth::Render("punch", 22050).size(),
            static_cast<size_t>(std::lround(0.28 * 22050)));
}

TEST(ClipSynthTest, UnknownNamesAndTooLowRatesAreRefused) {
  EXPECT_FALSE(ClipSynth::Knows("backgroundMusic"));
  EXPECT_EQ(ClipSynth::LengthSeconds("backgroundMusic"), 0.0);
  EXPECT_THROW(ClipSynth::Render("backgroundMusic"), std::invalid_argument);
  EXPECT_THROW(ClipSynth::Render("punch", 4000), std::invalid_argument);
}

}  // namespace
