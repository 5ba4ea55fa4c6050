// Draw-time scale: a held button draws smaller and springs back, an opening window pops in; the
// rectangles the pointer is routed by stay the settled ones all the while.
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "platform/render/frame/draw_list.h"
#include "platform/render/frame/draw_list_builder.h"
#include "platform/ui/pop_in.h"

using namespace platform;

namespace {

class DrawScaleTest : public testing_support::InterfaceFixture {
 protected:
  /// Drawn width of `obj`'s quad in pixels this frame.
  float DrawnWidth(const SceneObject& obj) {
    builder_.Build(*engine, list_);
    for (const DrawList::UiQuad& q : list_.interface) {
      if (q.element == obj.id()) return q.corners[1].x - q.corners[0].x;
    }
    ADD_FAILURE() << obj.name() << " was not drawn";
    return 0;
  }

  DrawListBuilder builder_;
  DrawList list_;
};

TEST_F(DrawScaleTest, AHeldButtonDrawsSmallerAndSpringsBackWhileItsHitRectangleStays) {
  int clicks = 0;
  Transform& main = MakeCanvas("Main").transform();
  Button& button = MakeButton("Buy", main, {100, 100}, {100, 100}, &clicks);
  RunFrames(1);
  const float full = DrawnWidth(button.object());
  EXPECT_FLOAT_EQ(full, 200);

  input->Play(ScriptedInput{}.Down(0, Pixel({150, 150})));
  RunFrames(1);
  EXPECT_TRUE(button.pressed());
  EXPECT_NEAR(DrawnWidth(button.object()), full * Button::kPressedScale, 1e-3);

  // Released: back to full size within the spring time, and no later.
  input->Play(ScriptedInput{}.Up(0, Pixel({150, 150})));
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  const float springing = DrawnWidth(button.object());
  EXPECT_GT(springing, full * Button::kPressedScale);
  EXPECT_LT(springing, full);
  RunFrames(static_cast<int>(Button::kReleaseSeconds / testing_support::kFrameSeconds) + 1);
  EXPECT_FLOAT_EQ(DrawnWidth(button.object()), full);

  // Pressed just inside its settled edge, in the strip a shrunken rectangle would have lost:
  // still a click, drawn small all the while.
  const glm::vec2 edge = Pixel({101, 101});
  input->Play(ScriptedInput{}.Down(0, edge));
  RunFrames(1);
  EXPECT_LT(DrawnWidth(button.object()), full);
  input->Play(ScriptedInput{}.Up(0, edge));
  RunFrames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(DrawScaleTest, AWindowPopsInWhenItOpensEvenWithTheGamePaused) {
  Transform& main = MakeCanvas("Main").transform();
  Image& window = Panel("Window", main, {100, 100}, {300, 200});
  Image& inside = Panel("Title", window.transform(), {0, 0}, {100, 50});
  auto& pop = window.object().AddComponent<PopIn>();
  window.object().SetActive(false);
  engine->SetTimeScale(0);
  RunFrames(1);

  for (int opening = 0; opening < 2; ++opening) {
    window.object().SetActive(true);
    RunFrames(1);
    const float first = DrawnWidth(window.object());
    EXPECT_GE(first, 600 * pop.fromScale() - 1e-3) << "opening " << opening;
    EXPECT_LT(first, 600) << "opening " << opening;
    EXPECT_LT(DrawnWidth(inside.object()), 200) << "its contents pop with it";
    RunFrames(static_cast<int>(pop.seconds() / testing_support::kFrameSeconds) + 1);
    EXPECT_FLOAT_EQ(DrawnWidth(window.object()), 600) << "opening " << opening;
    EXPECT_FLOAT_EQ(DrawnWidth(inside.object()), 200);
    // Closed for a frame or more: the next opening pops again.
    window.object().SetActive(false);
    RunFrames(2);
    builder_.Build(*engine, list_);
  }
  EXPECT_FLOAT_EQ(window.GetComponent<RectTransform>()->rect().width, 300)
      << "the layout never saw the pop";
}

}  // namespace
