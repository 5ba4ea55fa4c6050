// Scroll views: the normalized position maps onto the content and is clamped, drags move the
// content and stop at the ends, a released drag glides and slows to rest (or stops at an end), a
// tap on a tile clicks it and a drag that starts on it scrolls instead.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interface_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/rect_mask.h"

using namespace platform;

namespace {

class ScrollTest : public testing_support::InterfaceFixture {
 protected:
  // A 200×300 viewport at (170, 330) whose content is 1000 tall, top-aligned; a button tile
  // near the content's top shows at (220..320, 530..610) in canvas units.
  ScrollTest() {
    Transform& main = MakeCanvas("Main").transform();
    Image& frame = Panel("Scroll", main, {170, 330}, {200, 300});
    frame.object().AddComponent<RectMask>();
    content = &Element("Content", frame.transform(), {0, 0}, {0, 1000});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    scroll = &frame.object().AddComponent<ScrollView>();
    scroll->SetContent(content);
    tile = &MakeButton("Tile", content->transform(), {50, 900}, {100, 80}, &clicks);
    RunFrames(1);
  }

  // A drag upwards from (270, 400) by `perFrame` units each frame for `frames` frames, then
  // the release.
  ScriptedInput Fling(float perFrame, int frames) {
    ScriptedInput s;
    glm::vec2 at{270, 400};
    s.Down(0, Pixel(at));
    for (int i = 1; i <= frames; ++i) {
      at.y += perFrame;
      s.Move(i, Pixel(at));
    }
    return s.Up(frames + 1, Pixel(at));
  }

  RectTransform* content = nullptr;
  ScrollView* scroll = nullptr;
  Button* tile = nullptr;
  int clicks = 0;
};

TEST_F(ScrollTest, TheNormalizedPositionMapsOntoTheContentAndIsClamped) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  struct Case {
    float set, reads, contentY;
  };
  for (const Case& c : {Case{0, 0, 700}, Case{0.5f, 0.5f, 350}, Case{3, 1, 0}, Case{-1, 0, 700}}) {
    scroll->SetVerticalNormalizedPosition(c.set);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), c.reads) << c.set;
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.contentY) << c.set;
  }
  content->SetSizeDelta({0, 200});  // shorter than the viewport: pinned to the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, DraggingMovesTheContentFromTheThresholdAndStopsAtTheEnd) {
  scroll->SetInertia(false);
  // 20 px is past the 10 px threshold: the drag starts there and follows the next 50 units.
  Play(ScriptedInput{}
           .Down(0, Pixel({270, 400}))
           .Move(1, Pixel({270, 410}))
           .Move(2, Pixel({270, 460})),
       3);
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 50.0f / 700.0f, 1e-6f);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the scroll view has the press, not the game";
  Play(ScriptedInput{}.Move(0, Pixel({270, 2000})).Up(1, Pixel({270, 2000})), 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700) << "clamped at the bottom end";
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << "no inertia: stops on release";
  // And back the other way, past the top.
  scroll->SetVerticalNormalizedPosition(1);
  Play(ScriptedInput{}
           .Down(0, Pixel({270, 500}))
           .Move(1, Pixel({270, 480}))
           .Move(2, Pixel({270, 380}))
           .Up(3, Pixel({270, 380})),
       4);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "clamped at the top end";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, AReleasedDragGlidesSlowerEachFrameUntilItRests) {
  content->SetSizeDelta({0, 20000});
  Play(Fling(10, 6), 8);
  ASSERT_GT(scroll->velocity().y, 0);
  float lastY = content->anchoredPosition().y;
  float lastSpeed = scroll->velocity().y;
  int frames = 0;
  while (scroll->velocity().y > 0 && frames < 1000) {
    RunFrames(1);
    ++frames;
    const float y = content->anchoredPosition().y;
    EXPECT_LT(scroll->velocity().y, lastSpeed) << "frame " << frames;
    if (scroll->velocity().y > 0) {
      EXPECT_GT(y, lastY) << "frame " << frames;
    }
    lastY = y;
    lastSpeed = scroll->velocity().y;
  }
  EXPECT_EQ(scroll->velocity().y, 0) << "came to rest";
  EXPECT_GT(frames, 10) << "it glided";
  RunFrames(5);
  EXPECT_EQ(content->anchoredPosition().y, lastY) << "and stays";
}

TEST_F(ScrollTest, AGlideStopsAtTheEndAndATouchStopsAGlide) {
  Play(Fling(60, 6), 8);  // 360 units dragged, then far more to glide than the 340 left
  RunFrames(120);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));

  scroll->SetVerticalNormalizedPosition(1);
  Play(Fling(10, 6), 8);
  ASSERT_GT(scroll->velocity().y, 0);
  Play(ScriptedInput{}.Down(0, Pixel({270, 400})), 1);
  const float held = content->anchoredPosition().y;
  RunFrames(3);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  EXPECT_EQ(content->anchoredPosition().y, held);
}

TEST_F(ScrollTest, ATapOnATileClicksButADragFromItScrolls) {
  Play(ScriptedInput{}.Down(0, Pixel({270, 570})).Up(1, Pixel({272, 571})), 2);
  EXPECT_EQ(clicks, 1) << "a little wobble is still a tap";
  Play(ScriptedInput{}
           .Down(0, Pixel({270, 570}))
           .Move(1, Pixel({270, 580}))
           .Move(2, Pixel({270, 590}))
           .Up(3, Pixel({270, 590})),
       4);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(content->anchoredPosition().y, 0);
  EXPECT_EQ(tile->targetGraphic()->tint(), tile->normalColor()) << "no longer pressed";
}

}  // namespace
