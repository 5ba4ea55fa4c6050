// The scale pulse: it swells towards its peak and lands back on the resting scale exactly, a
// replay mid-pulse starts again from the resting scale rather than from the swollen one, and an
// interface pulse in real time runs while the game is paused.
#include "platform/anim/scale_pulse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using ScalePulseTest = testing_support::EngineFixture;

TEST_F(ScalePulseTest, SwellsAndLandsOnTheRestingScaleEvenWhenReplayedMidway) {
  SceneObject& body = scene().CreateObject("Body");
  body.transform().SetLocalScale({2, 2, 2});
  auto& pulse = body.AddComponent<ScalePulse>();
  pulse.peak = {1.2f, 0.8f, 1.2f};
  pulse.seconds = 0.2f;
  pulse.Play();
  RunFrames(3);
  const glm::vec3 mid = body.transform().localScale();
  EXPECT_GT(mid.x, 2.0f);
  EXPECT_LT(mid.y, 2.0f);
  EXPECT_LE(mid.x, 2.0f * 1.2f + 1e-5f);
  pulse.Play();  // again while swollen
  RunFrames(20);
  EXPECT_FALSE(pulse.playing());
  EXPECT_EQ(body.transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(ScalePulseTest, AnInterfacePulseRunsWhileTheGameIsPaused) {
  SceneObject& text = scene().CreateObject("Prize");
  engine->SetTimeScale(0);
  ScalePulse::On(text, {1.3f, 1.3f, 1}, 0.1f, true);
  RunFrames(2);
  EXPECT_GT(text.transform().localScale().x, 1.0f);
  RunFrames(10);
  EXPECT_EQ(text.transform().localScale(), glm::vec3(1));
  // A second call reuses the pulse the first one added.
  ScalePulse::On(text, {2, 2, 1}, 0.1f, true);
  std::vector<ScalePulse*> pulses;
  text.GetComponents(pulses);
  EXPECT_EQ(pulses.size(), 1u);
}

}  // namespace
