// The pointer hand: the pressed pose follows every press (interface ones too), and the sway keeps
// only the roll of the origin turned by the pointer's movement, blended by frame time × smooth.
#include "run/hand_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/data_assets.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Roll about z, degrees, of a rotation with no x or y part.
float RollOf(glm::quat q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

class HandControllerTest : public testing_support::EngineFixture {
 protected:
  HandControllerTest() {
    SceneObject& cam = scene().CreateObject("UI Camera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    SceneObject& handObject = scene().CreateObject("Hand");
    animator = &handObject.AddComponent<Animator>();
    animator->SetController(&engine->dataAssets().Get<AnimatorController>("ui_hand_animator"));
    hand = &handObject.AddComponent<HandController>();
    hand->_animator = animator;
    hand->UICamera = camera;
    hand->intensity = 10;
    hand->smooth = 60;  // × 1/60 s: the whole way in one frame
  }

  void Play(ScriptedInput script) { engine->GetSystem<InputSystem>()->Play(std::move(script)); }

  Camera* camera = nullptr;
  Animator* animator = nullptr;
  HandController* hand = nullptr;
};

TEST_F(HandControllerTest, HoldsFromPressToRelease) {
  Play(ScriptedInput{}.Down(1, {100, 100}).Up(3, {100, 100}));
  const bool expected[] = {false, true, true, false, false};
  for (bool holding : expected) {
    RunFrames(1);
    EXPECT_EQ(hand->_isHolding, holding) << "frame " << engine->clock().frameCount();
    EXPECT_EQ(animator->GetBool("isHolding"), holding);
  }
  const glm::vec3 p = hand->transform().position();
  EXPECT_FLOAT_EQ(p.z, 0.0f);
  const glm::vec3 onCamera = camera->ScreenToWorldPoint({100, 100, 0});
  EXPECT_FLOAT_EQ(p.x, onCamera.x);
  EXPECT_FLOAT_EQ(p.y, onCamera.y);
}

TEST_F(HandControllerTest, SwayKeepsTheRollOfTheTurnedOrigin) {
  struct Case {
    glm::vec2 movePixels;  // pointer movement in the frame (10 px reads 1 on the axis)
    float originRoll;
    float roll;  // expected, degrees
  };
  // Turning about up then right makes a roll of 2·atan(sin(a/2)·sin(b/2)); an origin roll r alone
  // reads back as 2·atan(sin(r/2)), since only z is kept and w is set to 1.
  const Case cases[] = {
      {{10, 0}, 0, 0.0f},       {{0, 10}, 0, 0.0f},     {{10, 10}, 0, 0.8704f},
      {{-10, 10}, 0, -0.8704f}, {{0, 0}, 20, 19.7015f},
  };
  RunFrames(1);  // the first frame takes the origin; each case then sets its own
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.movePixels.x << "," << c.movePixels.y << " origin " << c.originRoll);
    hand->_swayActive = false;
    hand->origin_rotation = glm::angleAxis(glm::radians(c.originRoll), glm::vec3(0, 0, 1));
    hand->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    RunFrames(1);
    hand->_swayActive = true;
    Play(ScriptedInput{}.Move(0, {500, 500}).Move(1, glm::vec2(500, 500) + c.movePixels));
    RunFrames(2);
    const glm::quat q = hand->transform().localRotation();
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(RollOf(q), c.roll, 1e-3f);
  }
}

TEST_F(HandControllerTest, SwayBlendsByFrameTimeTimesSmooth) {
  hand->smooth = 30;  // half the way each frame
  hand->_swayActive = true;
  RunFrames(1);  // first frame: origin taken as the identity
  hand->origin_rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
  RunFrames(1);
  // The blend mixes components before normalising, and the target (0, 0, sin 20°, 1) is not
  // normalised: half way is (1, 0, 0, sin 20° / 2) normalised.
  const float half = glm::degrees(2.0f * std::atan(std::sin(glm::radians(20.0f)) / 2));
  EXPECT_NEAR(RollOf(hand->transform().localRotation()), half, 1e-3f);
}

TEST_F(HandControllerTest, FirstFrameTakesTheOriginAndMayHideThePointer) {
  hand->_hideMouse = true;
  hand->transform().SetLocalRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 0, 1)));
  RunFrames(1);
  EXPECT_FALSE(Input::pointerVisible());
  EXPECT_NEAR(RollOf(hand->origin_rotation), 15.0f, 1e-4f);
  Input::SetPointerVisible(true);
}

}  // namespace
