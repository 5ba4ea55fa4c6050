// The camera handler: the class-wide instance and the lens at creation, a shake raising the
// noise gains and restoring the rest level for the playing state, a shake cut short by the next,
// and the eased field of view and its return to the one at creation.
#include "run/camera_handler.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class CameraHandlerTest : public testing_support::EngineFixture {
 protected:
  CameraHandlerTest() {
    RunFrames(1);  // a frame time for calls made between frames
    SceneObject& root = SceneLoader(scene()).LoadPrefab("gameplay_camera");
    rig = root.GetComponent<CameraRig>();
    handler = root.GetComponent<CameraHandler>();
    handler->inGameShakeAmplitude = 0.3f;
    handler->inGameShakeFrequency = 0.6f;
  }

  float amplitude() const { return rig->noise().amplitudeGain; }
  float frequency() const { return rig->noise().frequencyGain; }
  double now() const { return engine->clock().time(); }

  CameraRig* rig = nullptr;
  CameraHandler* handler = nullptr;
};

TEST_F(CameraHandlerTest, CreationRegistersTheLastHandlerAndNotesTheLens) {
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(CameraHandler::instance.get(), handler);
  EXPECT_EQ(handler->_vcam.get(), rig);
  EXPECT_EQ(handler->startFOV, rig->fieldOfView());
  EXPECT_EQ(handler->perlin(), &rig->noise());

  SceneObject& second = SceneLoader(scene()).LoadPrefab("gameplay_camera");
  EXPECT_EQ(CameraHandler::instance.get(), second.GetComponent<CameraHandler>());
  scene().DestroyImmediate(second);
  EXPECT_FALSE(CameraHandler::instance);
}

TEST_F(CameraHandlerTest, ShakeRaisesTheGainsForItsDurationThenRestoresTheRestLevel) {
  struct Case {
    bool playing;
    float restAmplitude, restFrequency;
  };
  const Case cases[] = {{false, 0.0f, 0.0f}, {true, 0.3f, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playing ? "playing" : "not playing");
    handler->SetGamePlaying(c.playing);
    const double start = now();
    handler->Shake(0.15f, 1.5f, 2.0f);
    EXPECT_EQ(amplitude(), 1.5f) << "set inside the call";
    EXPECT_EQ(frequency(), 2.0f);
    while (now() - start < 0.15 - 1e-6) {
      EXPECT_EQ(amplitude(), 1.5f) << "at " << now() - start;
      RunFrames(1);
    }
    EXPECT_EQ(amplitude(), c.restAmplitude);
    EXPECT_EQ(frequency(), c.restFrequency);
  }
}

TEST_F(CameraHandlerTest, ASecondShakeReplacesTheFirstAndOnlyItsEndSetsTheRestLevel) {
  handler->SetGamePlaying(true);
  handler->Shake(0.15f, 1.0f, 1.0f);
  RunFrames(6);  // 0.1 s
  const double second = now();
  handler->Shake(0.15f, 0.4f, 0.5f);
  // The first shake's end (0.05 s from here) must not cut the second short.
  while (now() - second < 0.15 - 1e-6) {
    EXPECT_EQ(amplitude(), 0.4f) << "at " << now() - second;
    EXPECT_EQ(frequency(), 0.5f);
    RunFrames(1);
  }
  EXPECT_EQ(amplitude(), 0.3f);
  EXPECT_EQ(frequency(), 0.6f);
}

TEST_F(CameraHandlerTest, TheRestLevelFollowsThePlayingStateAtTheShakesEnd) {
  for (const bool playingAtEnd : {true, false}) {
    SCOPED_TRACE(playingAtEnd ? "play began during the shake" : "play stopped during the shake");
    handler->SetGamePlaying(!playingAtEnd);
    handler->Shake(0.15f, 1.0f, 1.0f);
    RunFrames(3);
    handler->SetGamePlaying(playingAtEnd);
    RunFrames(12);
    EXPECT_EQ(amplitude(), playingAtEnd ? 0.3f : 0.0f);
    EXPECT_EQ(frequency(), playingAtEnd ? 0.6f : 0.0f);
  }
}

TEST_F(CameraHandlerTest, SettingPlayingAloneLeavesTheNoiseAsItIs) {
  handler->SetGamePlaying(true);
  RunFrames(2);
  EXPECT_EQ(amplitude(), 0.0f) << "the rest level is set at the end of a shake";
}

TEST_F(CameraHandlerTest, FieldOfViewEasesToTheTargetAndBackToTheOneAtCreation) {
  const float start = handler->startFOV;
  handler->SetFOV(40.0f);
  RunFrames(3);
  const float midway = rig->fieldOfView();
  EXPECT_LT(midway, start);
  EXPECT_GT(midway, 40.0f);
  RunFrames(12);  // past 0.2 s
  EXPECT_FLOAT_EQ(rig->fieldOfView(), 40.0f);

  handler->SetFOV(std::nullopt);
  RunFrames(15);
  EXPECT_FLOAT_EQ(rig->fieldOfView(), start);
}

TEST_F(CameraHandlerTest, AChangeOfViewOutlivingItsRigWritesNothing) {
  handler->SetFOV(30.0f);
  scene().DestroyImmediate(rig->object());
  Log::ClearCaptured();
  RunFrames(15);  // the tween runs on; its writes find no rig
  // A write that reached the rig would throw in the tween's routine, which the engine logs.
  for (const Log::Entry& e : Log::Captured()) {
    EXPECT_NE(e.level, Log::Level::Error) << e.text;
  }
}

}  // namespace
