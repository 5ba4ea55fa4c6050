// Transform tweens at 60 Hz: move, one-axis move, local move, scale, rotate and shake, frame by
// frame; the start read at the call; a target switched off or destroyed.
#include "tweens/transform_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/services/random.h"
#include "tween_fixture.h"
#include "tweens/async_essentials.h"

namespace tween_tests {
namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using AsyncOperands::TimeSteps;
using AsyncOperands::TransformExtensions;

// Builds an effector that counts its completions. The counter is captured by reference, so it must
// outlive the tween. Loop comes before delay here, the reverse of the constructor's order:
// Completing(n, LerpCurves::Lineer, 0, 0.5f) means a half-second delay.
AsyncEffector Completing(int& completions, LerpCurves curve = LerpCurves::Lineer, int loop = 0,
                         float delay = 0) {
  return AsyncEffector(curve, delay, loop, TimeSteps::Update, nullptr, [&] { ++completions; });
}

// Passes the default effector's curve object along with Lineer; the curve object is the one that
// counts, as the eased values expected by the move test show.
AsyncEffector EaseCompleting(int& completions) {
  return AsyncEffector(LerpCurves::Lineer, 0, 0, TimeSteps::Update,
                       AsyncEffector().sharedLerpCurve(), [&] { ++completions; });
}

class TransformTweenTest : public TweenTest {
 protected:
  // The scene owns the object, so the returned reference is good only until that object is
  // destroyed or the engine goes.
  platform::Transform& NewTransform(glm::vec3 position = {}) {
    platform::Transform& t = scene().CreateObject("Target").transform();
    t.SetPosition(position);
    return t;
  }
};

TEST_F(TransformTweenTest, MoveWritesEaseInOutFrameByFrameAndCompletesAFrameAfterTheTarget) {
  platform::Transform& t = NewTransform();
  int completions = 0;
  TransformExtensions::AsyncMove(t, {0, 10, 0}, 1, EaseCompleting(completions));
  std::vector<float> ys{t.position().y};  // the starting call already moved it
  int frames = 0;
  // The exact comparison can end the loop because the last step writes the target itself; the cap
  // of 100 frames stops a tween that never arrives from hanging the test.
  while (t.position().y != 10.0f && frames < 100) {
    RunFrames(1);
    ++frames;
    ys.push_back(t.position().y);
  }
  // Sixty float steps of 1/60 may sum to just under 1, which takes one more step to finish, so
  // both counts are accepted.
  ASSERT_TRUE(ys.size() == 60 || ys.size() == 61) << ys.size();
  // Entry i holds step i + 1, since the call made step 1: ys[0] is 10 · EaseInOut(1/60), about
  // 0.0082. The last entry is left out and compared exactly below.
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    EXPECT_NEAR(ys[i], 10 * EaseInOut(static_cast<float>(i + 1) / 60), 1e-4f) << "step " << i;
  }
  EXPECT_EQ(t.position(), glm::vec3(0, 10, 0));
  EXPECT_EQ(completions, 0);
  RunFrames(1);
  EXPECT_EQ(completions, 1) << "one frame after the target was written";
}

TEST_F(TransformTweenTest, MoveYHoldsXAndZAtTheirValuesAtTheCall) {
  platform::Transform& t = NewTransform({1, 2, 3});
  TransformExtensions::AsyncMoveY(t, 8, 0.5f, AsyncEffector(LerpCurves::Lineer));
  RunFrames(10);
  // X and z are pushed away while y keeps its tweened value; the next step must put back the 1 and
  // 3 read at the call.
  t.SetPosition({50, t.position().y, -50});  // something else moves it meanwhile
  RunFrames(1);
  EXPECT_EQ(t.position().x, 1.0f);
  EXPECT_EQ(t.position().z, 3.0f);
  RunFrames(30);
  EXPECT_EQ(t.position(), glm::vec3(1, 8, 3));

  // X and Z replace their own axis the same way.
  TransformExtensions::AsyncMoveX(t, -4, 0.1f);
  // A 0.1 s move needs about six steps, so ten frames finish it before the next axis starts from
  // the result.
  RunFrames(10);
  EXPECT_EQ(t.position(), glm::vec3(-4, 8, 3));
  TransformExtensions::AsyncMoveZ(t, 9, 0.1f);
  RunFrames(10);
  EXPECT_EQ(t.position(), glm::vec3(-4, 8, 9));
}

TEST_F(TransformTweenTest, LocalMoveAndScaleWorkRelativeToTheParent) {
  platform::Transform& parent = NewTransform({100, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  platform::Transform& child = scene().CreateObject("Child", &parent).transform();
  child.SetLocalPosition({1, 0, 0});

  TransformExtensions::AsyncLocalMove(child, {1, 5, 0}, 0.5f, AsyncEffector(LerpCurves::Lineer));
  TransformExtensions::AsyncScale(child, {3, 1, 1}, 0.5f, AsyncEffector(LerpCurves::Lineer));
  // The call has made one step of 1/30, so y has covered 5/30 of its way and the x scale 2/30 of
  // its own.
  EXPECT_NEAR(child.localPosition().y, 5.0f / 30, 1e-5f);
  EXPECT_NEAR(child.localScale().x, 1 + 2.0f / 30, 1e-5f);
  // Fourteen frames after the call's own step make 15 of 30 steps, half of the way to y = 5.
  RunFrames(14);
  EXPECT_NEAR(child.localPosition().y, 2.5f, 1e-4f);
  RunFrames(20);
  EXPECT_EQ(child.localPosition(), glm::vec3(1, 5, 0));
  EXPECT_EQ(child.localScale(), glm::vec3(3, 1, 1));
  EXPECT_NEAR(child.position().y, 10.0f, 1e-4f) << "the parent's scale applies to the local move";
}

TEST_F(TransformTweenTest, MoveWithADelayJumpsBackToThePositionReadAtTheCall) {
  platform::Transform& t = NewTransform({0, 0, 0});
  int completions = 0;
  TransformExtensions::AsyncMove(t, {0, 0, 30}, 0.5f,
                                 Completing(completions, LerpCurves::Lineer, 0, 0.5f));
  // Moved after the call has read its start, so the first write shows which position the tween
  // begins from.
  t.SetPosition({5, 5, 5});
  RunFrames(29);
  EXPECT_EQ(t.position(), glm::vec3(5, 5, 5)) << "untouched during the delay";
  // The thirtieth frame ends the 0.5 s delay and makes the first step: 1/30 of 30 from the old
  // start gives z = 1. Starting from (5, 5, 5) would leave x and y well away from 0.
  RunFrames(1);
  EXPECT_NEAR(glm::length(t.position() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(TransformTweenTest, RotateTurnsAStepShareAFrameAboutItsOwnAxesAndOvershootsEachPass) {
  platform::Transform& t = NewTransform();
  const glm::quat tilt = platform::EulerToQuat({90, 0, 0});
  t.SetRotation(tilt);
  int completions = 0;
  TransformExtensions::AsyncRotate(t, {0, 90, 0}, 1,
                                   Completing(completions, LerpCurves::Lineer, 2));
  // One step of 1/60 turns 1.5° about the object's own up axis.
  auto turnedBy = [&](float degrees) {
    // Multiplying on the right turns about the tilted object's own axes; on the left it would turn
    // about the world's.
    const glm::quat expected = tilt * platform::EulerToQuat({0, degrees, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value. The tolerance
    // allows about 0.16°, far less than one 1.5° step, so a step too many or too few is caught.
    return std::abs(glm::dot(t.rotation(), expected)) > 1 - 1e-6f;
  };
  EXPECT_TRUE(turnedBy(1.5f));
  RunFrames(9);
  // The call's step and nine frames make ten steps of 1.5°.
  EXPECT_TRUE(turnedBy(15.0f));
  RunFrames(200);
  ASSERT_EQ(completions, 1);
  // 61 steps per pass (sixty 1/60 steps sum to just under 1): 2 × 61 × 1.5° = 183°.
  EXPECT_TRUE(turnedBy(183.0f));
}

TEST_F(TransformTweenTest, ShakeStepsHalfwayToTheStartPlusAFreshRandomOffset) {
  platform::Transform& t = NewTransform({2, 3, 4});
  const glm::vec3 start = t.position();
  const float sharpness = 20, intensity = 0.5f;
  int completions = 0;

  // The first step, worked by hand from the same random draws: t = 1/30 of a 0.5 s pass.
  platform::Random::Seed(77);
  // Read before the call, which makes its first step at this same clock time.
  const float time = static_cast<float>(engine->clock().time());
  const float k = (1 - 1.0f / 30) * intensity;
  glm::vec3 offset;
  // The draws must come in the tween's own order, x to z with the phase before the amplitude, or
  // the same seed would give other offsets.
  for (int axis = 0; axis < 3; ++axis) {
    const float r1 = platform::Random::Value();
    const float r2 = platform::Random::Value();
    offset[axis] = std::sin(time * sharpness + r1) * (r2 + k);
  }
  // Seeds again because the hand calculation used up the draws; the tween now receives the same
  // six numbers.
  platform::Random::Seed(77);
  TransformExtensions::AsyncShake(t, 0.5f, sharpness, intensity, false, Completing(completions));
  const glm::vec3 first = t.position();
  // The object still stands at the start, so going halfway to start plus offset moves it by half
  // the offset.
  EXPECT_NEAR(glm::length(first - (start + offset * 0.5f)), 0.0f, 1e-5f);

  glm::vec3 previous = first;
  int moved = 0;
  // The call made step 1 and these 29 frames make steps 2 to 30 of the half-second pass.
  for (int f = 1; f < 30; ++f) {
    RunFrames(1);
    const glm::vec3 p = t.position();
    moved += p != previous ? 1 : 0;
    // Offsets are at most 1 + k per axis, and halving keeps the position within them.
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(p[axis] - start[axis]), 1.5f);
    previous = p;
  }
  EXPECT_EQ(moved, 29);
  // The next frame only completes the tween and writes no position.
  RunFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t.position(), previous) << "left where the last step put it";
  EXPECT_NE(t.position(), start);
}

TEST_F(TransformTweenTest, ShakeWithIntensityZeroStillJittersWithinOneUnit) {
  platform::Transform& parent = NewTransform({0, 0, 0});
  platform::Transform& t = scene().CreateObject("Child", &parent).transform();
  t.SetLocalPosition({1, 1, 1});
  TransformExtensions::AsyncShake(t, 1, 30, 0, true);
  float largest = 0;
  // With the call's own step, 59 frames cover the sixty steps of one second. At intensity 0 the
  // added term k is 0, so each offset stays within 1.
  for (int f = 0; f < 59; ++f) {
    parent.SetPosition({static_cast<float>(f), 0, 0});  // local shake ignores the parent moving
    RunFrames(1);
    const glm::vec3 d = t.localPosition() - glm::vec3(1, 1, 1);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(d[axis]), 1.0f);
      largest = std::max(largest, std::abs(d[axis]));
    }
  }
  EXPECT_GT(largest, 0.1f) << "the random amplitude keeps it moving at intensity 0";
}

TEST_F(TransformTweenTest, ASwitchedOffTargetKeepsMovingAndADestroyedOneEndsSilently) {
  platform::Transform& off = NewTransform();
  platform::Transform& gone = NewTransform();
  int completions = 0;
  TransformExtensions::AsyncMove(off, {0, 0, 10}, 0.5f, Completing(completions));
  auto h = TransformExtensions::AsyncMove(gone, {0, 0, 10}, 0.5f, Completing(completions));
  RunFrames(5);
  // The routine runs on the runner rather than on the target, so switching the target off does not
  // pause it.
  off.object().SetActive(false);
  scene().Destroy(gone.object());
  RunFrames(60);
  EXPECT_EQ(off.position(), glm::vec3(0, 0, 10));
  EXPECT_EQ(completions, 1) << "only the switched-off target's tween completed";
  EXPECT_FALSE(engine->routines().IsRunning(h));
}

// Starts an end-of-frame tween from the end-of-frame phase and destroys its target, whose memory
// goes before the tween's first write comes due in the next frame's end-of-frame phase.
class EndOfFrameStarter : public platform::Component {
 public:
  // Kept so the test can ask about the tween after Run has finished.
  platform::RoutineHandle tween;
  // Holds the target by reference across the wait, so it must still exist when the end-of-frame
  // phase resumes the routine.
  platform::Routine Run(platform::Transform& target) {
    co_await platform::EndOfFrame();
    tween = TransformExtensions::AsyncMove(
        target, {0, 0, 10}, 0.5f, AsyncEffector(LerpCurves::Lineer, 0, 0, TimeSteps::EndOfFrame));
    // Comes after the AsyncMove call, which still needs a live target to read the starting
    // position from.
    target.object().scene().Destroy(target.object());
  }
};

TEST_F(TransformTweenTest, AnEndOfFrameTweenDoesNotWriteToATargetDestroyedBeforeItsWrite) {
  platform::Transform& target = NewTransform();
  auto& starter = scene().CreateObject("Starter").AddComponent<EndOfFrameStarter>();
  starter.StartRoutine(starter.Run(target));
  RunFrames(1);
  // The tween has started but its first write is not yet due, so it still counts as running
  // although its target was destroyed.
  ASSERT_TRUE(engine->routines().IsRunning(starter.tween));
  RunFrames(2);  // under the sanitizers a write here would be a use after free
  EXPECT_FALSE(engine->routines().IsRunning(starter.tween));
}

}  // namespace
}  // namespace tween_tests

namespace tween_tests {
namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  // Runs while the program's statics are initialised, ahead of every test body, so the type is
  // known before AddComponent asks for it.
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<EndOfFrameStarter>("TransformExtensionsTestEndOfFrameStarter");
  return true;
}();
}  // namespace
}  // namespace tween_tests
