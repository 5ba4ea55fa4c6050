// Interface tweens at 60 Hz: a slider's value (its listeners hear every step, its range limits the
// written value), an image's fill amount, and the colour of images and text labels.
#include "tweens/ui_extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "tween_fixture.h"
#include "tweens/ui_graphic_extensions.h"

namespace tween_tests {
namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using AsyncOperands::UIExtensions;
using AsyncOperands::UIGraphicExtensions;
using platform::Color;

TEST_F(TweenTest, SliderValueNotifiesItsListenersAtEveryStep) {
  auto& slider = scene().CreateObject("Bar").AddComponent<platform::Slider>();
  // Set before the listener is added, so the starting value is not among those heard.
  slider.SetValue(1);
  std::vector<float> heard;
  slider.AddListener([&](float v) { heard.push_back(v); });
  UIExtensions::AsyncValue(slider, 0.4f, 0.5f, AsyncEffector(LerpCurves::Lineer));
  RunFrames(40);
  // Half a second is 30 steps, one in the call and 29 in frames. The eleven frames left over must
  // add nothing, so completing does not notify again.
  ASSERT_EQ(heard.size(), 30u);
  for (size_t i = 0; i < heard.size(); ++i) {
    // Each step takes 0.02 off the value: the first heard is 0.98 and the fifteenth 0.7.
    EXPECT_NEAR(heard[i], 1 - 0.6f * static_cast<float>(i + 1) / 30, 1e-5f) << "step " << i;
  }
  EXPECT_EQ(slider.value(), 0.4f);
}

TEST_F(TweenTest, TheSliderAndImageKeepOvershootingValuesInTheirRange) {
  auto& slider = scene().CreateObject("Bar").AddComponent<platform::Slider>();
  auto& image = scene().CreateObject("Fill").AddComponent<platform::Image>();
  slider.SetValue(0);
  image.SetFillAmount(0);
  // This curve peaks at about 1.055 before settling at 1, so the unlimited values would go past
  // the end of the range.
  UIExtensions::AsyncValue(slider, 1, 1, AsyncEffector(LerpCurves::OutBack));
  UIExtensions::AsyncFillAmount(image, 1, 1, AsyncEffector(LerpCurves::OutBack));
  float highestSlider = 0, highestFill = 0;
  for (int f = 0; f < 70; ++f) {
    RunFrames(1);
    highestSlider = std::max(highestSlider, slider.value());
    highestFill = std::max(highestFill, image.fillAmount());
  }
  // Exact equality checks both sides: the value reached the top of the range and never went above
  // it.
  EXPECT_EQ(highestSlider, 1.0f);
  EXPECT_EQ(highestFill, 1.0f);
}

TEST_F(TweenTest, FillAmountFollowsTheCurveFrameByFrame) {
  auto& image = scene().CreateObject("Fill").AddComponent<platform::Image>();
  image.SetFillAmount(1);
  UIExtensions::AsyncFillAmount(image, 0.25f, 0.5f);
  // The call has already written step 1, so this first entry is a tweened value and not the
  // starting 1.
  std::vector<float> fills{image.fillAmount()};
  for (int f = 0; f < 29; ++f) {
    RunFrames(1);
    fills.push_back(image.fillAmount());
  }
  for (size_t i = 0; i + 1 < fills.size(); ++i) {
    // Step 15, at fills[14], is halfway, where the ease gives 0.5 and the fill is 1 - 0.375 =
    // 0.625.
    EXPECT_NEAR(fills[i], 1 - 0.75f * EaseInOut(static_cast<float>(i + 1) / 30), 1e-5f) << i;
  }
  EXPECT_EQ(fills.back(), 0.25f);
}

// A fade to clear blends all four channels alike, so colour and transparency go together.
TEST_F(TweenTest, ColourFadesEveryChannelAlikeOnImagesAndTextLabels) {
  auto& image = scene().CreateObject("Icon").AddComponent<platform::Image>();
  auto& label = scene().CreateObject("Label").AddComponent<platform::TextLabel>();
  const Color from(1, 0.5f, 0.25f, 1);
  // The casts give both elements the same pointer type, which the braced list needs to be looped
  // over.
  for (platform::Graphic* g :
       {static_cast<platform::Graphic*>(&image), static_cast<platform::Graphic*>(&label)}) {
    g->SetColor(from);
    UIGraphicExtensions::AsyncColor(*g, Color::clear(), 0.5f, AsyncEffector(LerpCurves::Lineer));
  }
  for (int step = 1; step <= 30; ++step) {
    // Checks before running the frame, because step 1 was written by the call. Both tweens began
    // between the same two frames, so image and label are always at the same step.
    for (const platform::Graphic* g :
         {static_cast<platform::Graphic*>(&image), static_cast<platform::Graphic*>(&label)}) {
      // The share of the starting colour that is left: at step 15 it is 0.5, so green has gone
      // from 0.5 to 0.25.
      const float keep = 1 - static_cast<float>(step) / 30;
      const Color c = g->color();
      EXPECT_NEAR(c.r, 1 * keep, 1e-5f) << "step " << step;
      EXPECT_NEAR(c.g, 0.5f * keep, 1e-5f);
      EXPECT_NEAR(c.b, 0.25f * keep, 1e-5f);
      EXPECT_NEAR(c.a, 1 * keep, 1e-5f);
    }
    RunFrames(1);
  }
  EXPECT_EQ(image.color(), Color::clear());
  EXPECT_EQ(label.color(), Color::clear());
}

TEST_F(TweenTest, ColourOvershootsUnclampedWithABackCurve) {
  auto& image = scene().CreateObject("Icon").AddComponent<platform::Image>();
  // Starting from 0 and going to 1 makes alpha equal to the curve's own value at each step.
  image.SetColor(Color(0, 0, 0, 0));
  UIGraphicExtensions::AsyncColor(image, Color(1, 1, 1, 1), 1, AsyncEffector(LerpCurves::OutBack));
  float highest = 0;
  for (int f = 0; f < 70; ++f) {
    RunFrames(1);
    highest = std::max(highest, image.color().a);
  }
  // The curve's peak is about 1.055; the lower bound leaves room for frames that fall to either
  // side of it. A channel clamped to 1 would fail here.
  EXPECT_GT(highest, 1.04f);
  EXPECT_EQ(image.color(), Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace tween_tests
