// The first run teaches the drag: on a fresh store the pointing hand stays hidden until the tap,
// then sways left and right until the first drag swerves the character; from then on it is
// stored as taught and never shown again, in this level or the next. On level 1 with its
// interface, the input played through the input system.
#include "run/swerve_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "levelflow/level_run_fixture.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/store/settings_store.h"

namespace {

class SwerveTutorialTest : public levelflow_testing::LevelRunFixture {
 protected:
  SwerveTutorial* Tutorial() { return scene().FindObjectOfType<SwerveTutorial>(true); }
  bool HandShown() {
    SwerveTutorial* t = Tutorial();
    return t && t->hand && t->hand->object().activeInHierarchy();
  }
  /// Hand x over `frames` frames while nothing is dragged.
  std::vector<float> HandXs(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      xs.push_back(Tutorial()->hand->anchoredPosition().x);
    }
    return xs;
  }
  void Drag(float pixels) {
    engine->GetSystem<platform::InputSystem>()->Play(platform::ScriptedInput{}
                                                         .Down(0, {540, 1400})
                                                         .Move(2, {540 + pixels * 0.5f, 1400})
                                                         .Move(3, {540 + pixels, 1400})
                                                         .Up(5, {540 + pixels, 1400}));
    RunFrames(8);
  }
};

TEST_F(SwerveTutorialTest, TheHandShowsTheSwerveAfterTheTapUntilTheFirstDragThenNeverAgain) {
  store.DeleteAll();
  ASSERT_TRUE(Open(1));
  ASSERT_NE(Tutorial(), nullptr) << "the level interface carries the tutorial";
  RunFrames(30);
  EXPECT_FALSE(HandShown()) << "the start screen shows the tap, not the drag";
  Tap();
  RunFrames(1);
  EXPECT_TRUE(HandShown());
  const std::vector<float> xs = HandXs(90);
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  EXPECT_LT(*lo, -100.0f) << "sways to the left";
  EXPECT_GT(*hi, 100.0f) << "and to the right";
  EXPECT_FALSE(SwerveTutorial::Taught());

  Drag(300);
  EXPECT_FALSE(HandShown());
  EXPECT_TRUE(SwerveTutorial::Taught()) << "stored at once";
  RunFrames(60);
  EXPECT_FALSE(HandShown());

  // The next level, and a later start: never again.
  ASSERT_TRUE(Open(2));
  Tap();
  RunFrames(60);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(Tutorial()->enabled()) << "nothing left to do each frame";
}

TEST_F(SwerveTutorialTest, ATapWithoutADragTeachesNothing) {
  store.DeleteAll();
  ASSERT_TRUE(Open(1));
  Tap();
  Drag(0);  // a press and release on the spot
  RunFrames(30);
  EXPECT_TRUE(HandShown());
  EXPECT_FALSE(SwerveTutorial::Taught());
}

}  // namespace
