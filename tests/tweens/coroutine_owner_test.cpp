// The tween runner: made once per engine as the kept object "CoroutineOwner", the owner of every
// tween's routine, alive across level loads, and made afresh when a new engine replaces the old.
#include "tweens/coroutine_owner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "tween_fixture.h"
#include "tweens/async_virtual.h"

namespace tween_tests {
namespace {

using AsyncOperands::AsyncVirtual;
using AsyncOperands::CoroutineOwner;

// Asks hasInstance and Find before GetInstance, because GetInstance makes the runner; asked
// afterwards, neither could show that a new engine starts without one.
TEST_F(TweenTest, GetInstanceMakesOneKeptRunnerObjectOnFirstUse) {
  EXPECT_FALSE(CoroutineOwner::hasInstance()) << "a fresh engine has no runner yet";
  EXPECT_EQ(scene().Find("CoroutineOwner"), nullptr);

  CoroutineOwner& runner = CoroutineOwner::GetInstance();
  EXPECT_TRUE(CoroutineOwner::hasInstance());
  EXPECT_EQ(CoroutineOwner::Instance.get(), &runner);
  // A second call must hand back the same object, so two tweens started one after the other share
  // a single runner.
  EXPECT_EQ(&CoroutineOwner::GetInstance(), &runner);
  EXPECT_EQ(runner.typeName(), "CoroutineOwner");

  platform::SceneObject* object = scene().Find("CoroutineOwner");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(&runner.object(), object);
  EXPECT_TRUE(object->keptAcrossLoads());
  std::vector<CoroutineOwner*> all;
  scene().FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(TweenTest, TweensRunOnTheRunnerAndSurviveALevelUnload) {
  std::vector<float> values;
  auto h = AsyncVirtual::Float(0, 1, 1, [&](float v) { values.push_back(v); });
  // The call itself writes the first value, before any frame has run.
  EXPECT_EQ(values.size(), 1u) << "StartAsyncOperand runs the first step inside the call";
  scene().UnloadLevel();
  RunFrames(5);
  EXPECT_TRUE(CoroutineOwner::hasInstance());
  EXPECT_TRUE(engine->routines().IsRunning(h));
  // One value from the call plus one for each of the five frames makes six, so the unload cost the
  // tween no step.
  EXPECT_EQ(values.size(), 6u);
}

TEST_F(TweenTest, ANewEngineGetsANewRunner) {
  CoroutineOwner::GetInstance();
  // A ten-second tween is still running when its engine is destroyed, so the teardown happens with
  // a live routine on the runner.
  AsyncVirtual::Float(0, 1, 10, nullptr);
  engine.reset();
  EXPECT_FALSE(CoroutineOwner::hasInstance()) << "the runner went with its engine";

  engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
  // Gives the new engine a frame time before a tween starts, as the fixture's constructor did for
  // the first engine.
  RunFrames(1);
  std::vector<float> values;
  auto h = AsyncVirtual::Float(0, 1, 1, [&](float v) { values.push_back(v); });
  ASSERT_TRUE(CoroutineOwner::hasInstance());
  // Compares scenes to show that the runner belongs to the new engine rather than being a leftover
  // of the old one.
  EXPECT_EQ(&CoroutineOwner::Instance->object().scene(), &engine->scene());
  EXPECT_NE(scene().Find("CoroutineOwner"), nullptr);
  RunFrames(2);
  EXPECT_TRUE(engine->routines().IsRunning(h));
  EXPECT_EQ(values.size(), 3u);
}

}  // namespace
}  // namespace tween_tests
