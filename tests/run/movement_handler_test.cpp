// The forward run and swerve on the runner prefab: the press frame's zero delta, the swerve
// formula and its edges, the heading clamp and the turn back, the follower, the level's flags,
// and the knock-back's two phases and restart.
#include "run/movement_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "levelflow/level_state.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input_system.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

constexpr float kScreenWidth = 1080;
constexpr float kY = 900;  // pointer height: the swerve reads x only

// Heading of a transform's forward about world up, degrees, positive to the right.
float HeadingOf(const Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class MovementHandlerTest : public testing_support::EngineFixture {
 protected:
  MovementHandlerTest() {
    level = &scene().CreateObject("Level").AddComponent<LevelState>();
    // Set by hand so that a test starts with a running level; the one about the time before the
    // start clears it again.
    level->levelStarted = true;
    SceneObject& runner = SceneLoader(scene()).LoadPrefab("runner");
    handler = runner.GetComponent<MovementHandler>();
    // Round numbers: a 10-pixel drag swerves 10 ÷ (1080 ÷ 6) = 1/18 units.
    handler->speed = 6;
    handler->swerveRange = 3;
    handler->swerveSpeed = 1;
    // At 1 the character takes up its whole new heading within a frame; the tests that set 0.5 see
    // it go half the way each frame.
    handler->rotationSpeed = 1;
  }

  void Play(ScriptedInput script) { engine->GetSystem<InputSystem>()->Play(std::move(script)); }
  float PlayerX() const { return handler->player->position().x; }

  LevelState* level = nullptr;
  MovementHandler* handler = nullptr;
};

// The script counts its frames from the next one run, so the press comes on frame 1 and the
// 10-pixel move on frame 2.
TEST_F(MovementHandlerTest, PressFrameHasNoDeltaAndTheNextFrameSwerves) {
  Play(ScriptedInput{}.Down(1, {700, kY}).Move(2, {710, kY}));
  RunFrames(2);  // frames 0 and 1: the press lands on frame 1
  EXPECT_FLOAT_EQ(PlayerX(), 0.0f) << "the press frame swerves nothing, however far from centre";
  EXPECT_NEAR(HeadingOf(*handler->player), 0.0f, 1e-3f);
  ASSERT_TRUE(handler->lastPos.has_value());
  EXPECT_FLOAT_EQ(*handler->lastPos, 700.0f);
  RunFrames(1);
  EXPECT_NEAR(PlayerX(), 10.0f / 180.0f, 1e-6f);
  EXPECT_NEAR(HeadingOf(*handler->player), 45.0f, 1e-3f);
}

TEST_F(MovementHandlerTest, DragAcrossTheScreenCrossesTheTrackAndStopsAtTheEdges) {
  handler->player->SetPosition({-3, 0, 0});
  ScriptedInput script;
  script.Down(1, {0, kY});
  // Each of the ten moves covers 108 pixels, or 0.6 units, so together they carry the character
  // from -3 to 3 by frame 11.
  for (int i = 1; i <= 10; ++i) script.Move(1 + i, {kScreenWidth * static_cast<float>(i) / 10, kY});
  script.Move(12, {kScreenWidth + 500, kY});  // past the right edge of the track
  Play(script);
  RunFrames(12);
  EXPECT_NEAR(PlayerX(), 3.0f, 1e-4f) << "with swerveSpeed 1 the screen width is the track width";
  RunFrames(1);
  EXPECT_FLOAT_EQ(PlayerX(), 3.0f) << "held at +swerveRange";

  // No release was played, so the finger is still down and the move counts from pixel 1580: 6580
  // pixels to the left would be over 36 units, and the clamp leaves the character at the other
  // edge.
  Play(ScriptedInput{}.Move(0, {-5000, kY}));
  RunFrames(1);
  EXPECT_FLOAT_EQ(PlayerX(), -3.0f) << "held at -swerveRange";
}

TEST_F(MovementHandlerTest, HeadingIsOneHundredDegreesPerPixelClampedTo45) {
  struct Case {
    float delta;
    float heading;
  };
  const Case cases[] = {{0.0f, 0.0f},    {0.2f, 20.0f},   {1.0f, 45.0f},
                        {-0.3f, -30.0f}, {-5.0f, -45.0f}, {0.45f, 45.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    handler->player->SetRotation(glm::quat(1, 0, 0, 0));
    Play(ScriptedInput{}.Down(0, {500, kY}).Move(1, {500 + c.delta, kY}).Up(2, {500, kY}));
    RunFrames(2);
    // Floats near 500 lie about 0.00003 apart, so the pixel difference may be off by half of that,
    // 0.0015 degrees after the factor of 100; the tolerance leaves room for it.
    EXPECT_NEAR(HeadingOf(*handler->player), c.heading, 5e-3f);  // sub-pixel x in float
    // Plays the release on frame 2, so that the next case begins with a new press and no leftover
    // delta.
    RunFrames(1);
  }
}

TEST_F(MovementHandlerTest, TurnsBackToForwardWhenTheFingerRestsOrLifts) {
  handler->rotationSpeed = 0.5f;
  Play(ScriptedInput{}.Down(0, {500, kY}).Move(1, {510, kY}));
  RunFrames(2);
  EXPECT_NEAR(HeadingOf(*handler->player), 22.5f, 1e-3f) << "half the way to 45 in one frame";
  RunFrames(1);  // held still: the heading is 0 again
  EXPECT_NEAR(HeadingOf(*handler->player), 11.25f, 1e-3f);
  Play(ScriptedInput{}.Up(0, {510, kY}));
  RunFrames(20);
  EXPECT_NEAR(HeadingOf(*handler->player), 0.0f, 1e-3f);
}

TEST_F(MovementHandlerTest, WithoutSwerveTheCharacterRunsStraightAndFacesForward) {
  handler->canSwerve = false;
  handler->rotationSpeed = 0.5f;
  handler->player->SetRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
  Play(ScriptedInput{}.Down(0, {500, kY}).Move(1, {900, kY}).Move(2, {100, kY}));
  RunFrames(3);
  EXPECT_FLOAT_EQ(PlayerX(), 0.0f);
  EXPECT_NEAR(HeadingOf(*handler->player), 5.0f, 1e-3f) << "40 halved three times";
}

TEST_F(MovementHandlerTest, AHeldPointerWithNoPressSeenStartsFromHalfTheScreenWidth) {
  engine->SetScreenSize(1081, 1920);  // whole-number half: 540
  // A disabled handler does not see the press frame, so lastPos stays empty and the first enabled
  // frame needs another starting point.
  handler->SetEnabled(false);
  Play(ScriptedInput{}.Down(0, {600, kY}));
  RunFrames(1);
  handler->SetEnabled(true);
  RunFrames(1);
  // The start is 540, so the delta is 600 - 540 = 60; a half of 540.5 would give 59.5 and miss by
  // about 0.003 units. The pixels per unit still come from the full 1081.
  EXPECT_NEAR(PlayerX(), 60.0f / (1081.0f / 6.0f), 1e-6f);
}

TEST_F(MovementHandlerTest, RunsForwardAndTheFollowerKeepsToThePlayer) {
  Play(ScriptedInput{}.Down(0, {540, kY}).Move(1, {600, kY}));
  // A second at speed 6 takes the runner 6 units ahead, while the 60-pixel drag moves the player
  // 60 ÷ 180 = 0.33 sideways.
  RunFrames(60);
  const Transform& runner = handler->transform();
  EXPECT_NEAR(runner.position().z, 6.0f * 60 * testing_support::kFrameSeconds, 1e-3f);
  EXPECT_NEAR(runner.position().x, 0.0f, 1e-6f) << "the swerve moves the player, not the runner";
  const glm::vec3 p = handler->player->position();
  EXPECT_GT(p.x, 0.3f);
  EXPECT_LT(glm::distance(handler->follower->position(), p), 1e-5f);
  EXPECT_TRUE(handler->anim->GetBool("isRunning"));
}

TEST_F(MovementHandlerTest, NothingMovesBeforeTheStartOrAfterTheFinishButThePressIsNoted) {
  level->levelStarted = false;
  Play(ScriptedInput{}.Down(1, {700, kY}).Move(3, {710, kY}));
  RunFrames(3);
  EXPECT_EQ(handler->transform().position(), glm::vec3(0));
  EXPECT_FALSE(handler->anim->GetBool("isRunning"));
  level->StartLevel();
  // Frame 3 brings the move to 710. With the press at 700 noted the delta is 10; counted from half
  // the screen it would be 170.
  RunFrames(1);
  EXPECT_NEAR(PlayerX(), 10.0f / 180.0f, 1e-6f) << "the drag goes on from the press before the tap";

  level->FinishLevel();
  const glm::vec3 atFinish = handler->transform().position();
  handler->speed = 20;
  RunFrames(10);
  EXPECT_EQ(handler->transform().position(), atFinish) << "whatever speed holds";
}

class KnockBackTest : public MovementHandlerTest {
 protected:
  KnockBackTest() {
    handler->speed = 5;
    handler->damageSpeed = 10;
    handler->damageDuration = 0.5f;
    handler->damageCurve = EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});  // a straight rise
    // Has to follow the change of speed, or initSpeed would be taken as the 6 set by the base
    // fixture.
    RunFrames(1);  // the first frame sets initSpeed
  }

  /// The speed after each of `frames` frames.
  std::vector<float> Speeds(int frames) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      seen.push_back(handler->speed);
    }
    return seen;
  }
};

TEST_F(KnockBackTest, PushesBackThenRecoversToTheRunSpeed) {
  const float dt = testing_support::kFrameSeconds;
  handler->TakeDamage();
  // One frame is 1/30 of the half second, so the first step gives -10 + 0.33 = -9.67, and Speeds
  // starts with the second.
  EXPECT_NEAR(handler->speed, -10.0f + 10.0f * (dt / 0.5f), 1e-4f) << "first step inside the call";
  const float z0 = handler->transform().position().z;
  const std::vector<float> speeds = Speeds(45);
  EXPECT_LT(handler->transform().position().z, z0) << "pushed backwards overall";

  // Backward phase: 0.5 s (30 frames, one more if the sum of steps falls short of 1), rising
  // from -damageSpeed towards 0; then about 1/6 s rising from 0 to initSpeed.
  size_t i = 0;
  while (i < speeds.size() && speeds[i] < -1e-4f) {
    if (i > 0) {
      EXPECT_GT(speeds[i], speeds[i - 1]);
    }
    ++i;
  }
  // Steps 2 to 29 stay below zero and step 30 reaches it, which makes 28 values; the upper bound
  // allows for rounding.
  EXPECT_GE(i, 28u);
  EXPECT_LE(i, 30u);
  size_t recovering = 0;
  for (; i < speeds.size() && speeds[i] < 5.0f; ++i) {
    if (speeds[i] > 1e-4f) ++recovering;
  }
  // Recovery gains 0.5 a frame, so nine values, 0.5 to 4.5, lie strictly between 0 and 5.
  EXPECT_GE(recovering, 8u);
  EXPECT_LE(recovering, 10u);
  EXPECT_FLOAT_EQ(speeds.back(), 5.0f);
  EXPECT_FLOAT_EQ(handler->initSpeed, 5.0f);
}

TEST_F(KnockBackTest, ASecondHitRestartsFromTheBackwardPhase) {
  handler->TakeDamage();
  const std::vector<float> whole = Speeds(45);
  ASSERT_FLOAT_EQ(whole.back(), 5.0f);

  handler->TakeDamage();
  // The backward phase takes 30 frames and the recovery about 10, so frame 32 falls inside the
  // recovery.
  RunFrames(32);  // into the recovery phase
  ASSERT_GT(handler->speed, 0.0f);
  // Copied before the next hit, which puts its own routine in damageEnum.
  const RoutineHandle first = handler->damageEnum;
  handler->TakeDamage();
  EXPECT_FALSE(engine->routines().IsRunning(first)) << "the first knock-back is stopped";
  EXPECT_TRUE(engine->routines().IsRunning(handler->damageEnum));
  EXPECT_EQ(Speeds(45), whole) << "the same knock-back from its start, not the rest of the first";
}

TEST_F(KnockBackTest, EndsAtInitSpeedWhereverTheCurveEnds) {
  // Flat slopes and an end value of 0.5 make the recovery stop at 5 × 0.5 = 2.5, so only a
  // separate last assignment can bring back 5.
  handler->damageCurve = EasingCurve({{0, 0, 0, 0}, {1, 0.5f, 0, 0}});
  handler->TakeDamage();
  const std::vector<float> speeds = Speeds(45);
  const auto done = std::find(speeds.begin(), speeds.end(), 5.0f);
  ASSERT_NE(done, speeds.end()) << "back at the run speed when the routine ends";
  ASSERT_NE(done, speeds.begin());
  EXPECT_NEAR(*(done - 1), 2.5f, 1e-4f) << "the recovery itself rose to the curve's end only";
  EXPECT_FLOAT_EQ(speeds.back(), 5.0f);
}

TEST_F(KnockBackTest, ZeroDurationEndsTheBackwardPhaseAfterItsFirstFrame) {
  handler->damageDuration = 0;
  handler->TakeDamage();
  EXPECT_FLOAT_EQ(handler->speed, 0.0f) << "the curve held at its last key";
  RunFrames(1);
  // Recovery progress grows by six times the frame time, 0.1 a frame, so ten frames finish it.
  EXPECT_NEAR(handler->speed, 5.0f * (6.0f / 60.0f), 1e-4f) << "already recovering";
  RunFrames(10);
  EXPECT_FLOAT_EQ(handler->speed, 5.0f);
}

}  // namespace
