// HoldButton: one click on press, repeats after 0.25 s and then every 0.1 s while held, nothing
// after the release or once it stops being interactable, nothing for a press while not
// interactable; the sprite and hit state of each look; the triggers it needs are added.
#include "progression/stats/hold_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/interface_fixture.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"
#include "progression/stats/register_stats_types.h"

namespace {

using platform::ScriptedInput;
using Velka::Stats::HoldButton;

constexpr glm::vec2 kOn{150, 150};  // canvas units inside the button

class HoldButtonTest : public testing_support::InterfaceFixture {
 protected:
  HoldButtonTest() {
    Velka::Stats::RegisterStatsTypes();
    platform::Canvas& canvas = MakeCanvas("Canvas");
    image = &Panel("Hold", canvas.transform(), {100, 100}, {100, 100});
    hold = &image->object().AddComponent<HoldButton>();
    hold->buttonValues.image = image;
    hold->buttonValues.normalImage = platform::SpriteRef("button");
    hold->buttonValues.pressedImage = platform::SpriteRef("button_pressed");
    hold->buttonValues.disabledImage = platform::SpriteRef("button_disabled");
    hold->onClick.push_back([this] { clicks.push_back(engine->clock().time()); });
    RunFrames(1);  // the first frame wires the triggers
  }

  /// Presses on the button now and releases it after `heldFrames` frames, then runs on.
  void Hold(int heldFrames, int framesAfter = 30) {
    Play(ScriptedInput{}.Down(0, Pixel(kOn)).Up(heldFrames, Pixel(kOn)), heldFrames + framesAfter);
  }

  const std::string& Shown() const { return image->sprite().name; }

  platform::Image* image = nullptr;
  HoldButton* hold = nullptr;
  std::vector<double> clicks;  // game time of each click
};

TEST_F(HoldButtonTest, ClicksOnPressThenRepeatsWhileHeld) {
  Hold(60);  // one second
  // At 0, 0.25, 0.35 ... 0.95 s after the press, each within a frame.
  std::vector<double> expected{0.0};
  for (double t = 0.25; t < 0.999; t += 0.1) expected.push_back(t);
  ASSERT_EQ(clicks.size(), expected.size());
  for (size_t i = 0; i < clicks.size(); ++i) {
    EXPECT_NEAR(clicks[i] - clicks[0], expected[i], testing_support::kFrameSeconds + 1e-6)
        << "click " << i;
  }
  EXPECT_FALSE(hold->buttonValues.isPressed);
}

TEST_F(HoldButtonTest, ReleaseAndInteractableEndTheRepeats) {
  const struct {
    const char* what;
    int heldFrames;
    size_t clicks;
  } cases[] = {
      {"a tap", 1, 1},
      {"released just before the first repeat", 14, 1},
      {"released after the first repeat", 16, 2},
  };
  for (const auto& c : cases) {
    clicks.clear();
    Hold(c.heldFrames);
    EXPECT_EQ(clicks.size(), c.clicks) << c.what;
  }

  // Switched off while still held: the next repeat step ends the routine.
  clicks.clear();
  hold->onClick.push_back([this] {
    if (clicks.size() == 3) hold->SetInteractable(false);
  });
  Play(ScriptedInput{}.Down(0, Pixel(kOn)), 60);
  EXPECT_EQ(clicks.size(), 3u);
  hold->SetInteractable(true);
  RunFrames(30);
  EXPECT_EQ(clicks.size(), 3u) << "the ended routine does not come back while held";
  Play(ScriptedInput{}.Up(0, Pixel(kOn)), 1);
}

TEST_F(HoldButtonTest, APressWhileNotInteractableDoesNothing) {
  hold->SetInteractable(false);
  Hold(40);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Shown(), "button_disabled");
  hold->HoldStart();  // called straight, as an authored event could
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(hold->buttonValues.isPressed);
}

TEST_F(HoldButtonTest, EachStateShowsItsSprite) {
  Play(ScriptedInput{}.Down(0, Pixel(kOn)), 1);
  EXPECT_TRUE(hold->buttonValues.isPressed);
  EXPECT_EQ(Shown(), "button_pressed");

  const struct {
    bool interactable;
    const char* sprite;
  } whilePressed[] = {{false, "button_disabled"}, {true, "button_pressed"}};
  for (const auto& c : whilePressed) {
    hold->SetInteractable(c.interactable);
    EXPECT_EQ(hold->interactable(), c.interactable);
    EXPECT_EQ(image->raycastTarget(), c.interactable) << "hits only while interactable";
    EXPECT_EQ(Shown(), c.sprite);
  }

  Play(ScriptedInput{}.Up(0, Pixel(kOn)), 1);
  EXPECT_FALSE(hold->buttonValues.isPressed);
  EXPECT_EQ(Shown(), "button");
  hold->SetInteractable(false);
  hold->HoldEnd();
  EXPECT_EQ(Shown(), "button_disabled") << "released while off shows the disabled look";
}

TEST_F(HoldButtonTest, TheTriggersItNeedsAreAddedOnce) {
  EXPECT_NE(image->object().GetComponent<platform::PointerDownTrigger>(), nullptr);
  EXPECT_NE(image->object().GetComponent<platform::PointerUpTrigger>(), nullptr);

  // Authored triggers are used as they are, not doubled.
  platform::Image& other =
      Panel("Other", image->transform().parent()->object().transform(), {300, 100}, {100, 100});
  auto& down = other.object().AddComponent<platform::PointerDownTrigger>();
  auto& second = other.object().AddComponent<HoldButton>();
  int seconds = 0;
  second.onClick.push_back([&] { ++seconds; });
  RunFrames(1);
  EXPECT_EQ(other.object().GetComponent<platform::PointerDownTrigger>(), &down);
  Play(ScriptedInput{}.Down(0, Pixel({350, 150})).Up(1, Pixel({350, 150})), 2);
  EXPECT_EQ(seconds, 1);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
