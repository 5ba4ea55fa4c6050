// A headless run of the run test level with scripted input: a tap on the start panel starts the
// level, then a press, a drag to the right and a release. The character runs forward and ends to
// the right, facing forward again, with the camera following. On Bullet, the runner's character
// punches the block in its way.
#include <gtest/gtest.h>

#include <string>

#include "app/engine_wiring.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/rig/camera_rig.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/movement_handler.h"
#include "run/player_behaviour.h"
#include "support/engine_fixture.h"
#include "targets/block_behaviour.h"

using namespace platform;

namespace {

class RunLevelTest : public testing_support::EngineFixture {
 protected:
  static int RunTestIndex() {
    return testing_support::BuildIndexOf(Engine::Current(), "scenes/run_test.json");
  }
};

TEST_F(RunLevelTest, TapThenDragRightRunsForwardAndToTheRight) {
  const int index = RunTestIndex();
  ASSERT_GE(index, 0) << "run_test is listed in the build";
  engine->LoadSceneImmediate(index);
  MovementHandler* handler = scene().FindObjectOfType<MovementHandler>();
  LevelState* level = LevelState::GetInstance();
  ASSERT_TRUE(handler && level);

  const float y = 900;
  ScriptedInput script;
  script.Down(10, {540, 960}).Up(12, {540, 960});  // the tap lands on the start panel
  script.Down(30, {540, y});
  for (int i = 1; i <= 30; ++i) script.Move(30 + i, {540.0f + 6.0f * static_cast<float>(i), y});
  script.Up(70, {720, y});
  engine->GetSystem<InputSystem>()->Play(script);

  RunFrames(10);
  EXPECT_FALSE(level->levelStarted);
  EXPECT_EQ(handler->transform().position(), glm::vec3(0)) << "stands until the tap";
  RunFrames(1);
  EXPECT_TRUE(level->levelStarted);
  EXPECT_FLOAT_EQ(handler->player->position().x, 0.0f) << "the tap was the interface's, no swerve";

  RunFrames(35);  // to the middle of the drag
  const glm::vec3 midDrag = handler->player->position();
  const float midHeading =
      glm::degrees(std::atan2(handler->player->forward().x, handler->player->forward().z));
  RunFrames(134);  // 180 frames in all
  const glm::vec3 end = handler->player->position();
  const float endHeading =
      glm::degrees(std::atan2(handler->player->forward().x, handler->player->forward().z));
  const glm::vec3 camera = Camera::Main()->transform().position();
  RecordProperty("midDrag", std::to_string(midDrag.x) + " " + std::to_string(midDrag.z));
  RecordProperty("end", std::to_string(end.x) + " " + std::to_string(end.z));
  RecordProperty("camera", std::to_string(camera.x) + " " + std::to_string(camera.y) + " " +
                               std::to_string(camera.z));

  // 180 px of drag at swerveSpeed 1 on a 1080 px screen and a ±3.2 track: 180 × 6.4 ÷ 1080.
  EXPECT_NEAR(end.x, 180.0f * 6.4f / 1080.0f, 1e-4f);
  EXPECT_GT(midDrag.x, 0.0f);
  EXPECT_LT(midDrag.x, end.x);
  EXPECT_GT(midHeading, 10.0f) << "turned towards the drag";
  EXPECT_NEAR(endHeading, 0.0f, 0.01f) << "faces forward again after the release";
  // Running from the frame of the tap (frame 10) to frame 179: 170 frames at speed 6.
  EXPECT_NEAR(end.z, 6.0f * 170.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(camera.z, end.z - 7.0f, 0.05f) << "the rig follows the follower";
  EXPECT_NEAR(camera.x, end.x, 0.05f);
}

// The same level with the physics world, so the character can sense and punch.
class RunLevelPhysicsTest : public RunLevelTest {
 protected:
  RunLevelPhysicsTest() { app::WireEngine(*engine); }
};

TEST_F(RunLevelPhysicsTest, TheRunnerPunchesTheBlockInItsWay) {
  const int index = RunTestIndex();
  ASSERT_GE(index, 0) << "run_test is listed in the build";
  // A bought-up Rate: at the table's level-0 pace an air punch is still out when the block
  // comes into reach. The level's stats come from the stored levels, not from the bare table.
  SaveLoadManager::SetStat("Rate", 45);
  engine->LoadSceneImmediate(index);
  MovementHandler* handler = scene().FindObjectOfType<MovementHandler>();
  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  BlockBehaviour* block = scene().FindObjectOfType<BlockBehaviour>();
  ASSERT_TRUE(handler && player && block) << "the runner's character is the player";
  ASSERT_TRUE(handler->player && &handler->player->object() == &player->object());
  RunFrames(1);
  const float fullHp = block->hp();
  ASSERT_GT(fullHp, 0.0f);

  ScriptedInput script;
  script.Down(2, {540, 960}).Up(3, {540, 960});
  engine->GetSystem<InputSystem>()->Play(script);
  bool punched = false;
  for (int frame = 0; frame < 240 && block->hp() >= fullHp; ++frame) {
    RunFrames(1);
    punched = punched || player->isAttacking;
  }
  EXPECT_TRUE(LevelState::GetInstance()->levelStarted);
  EXPECT_TRUE(punched) << "a punch started";
  EXPECT_LT(block->hp(), fullHp) << "the punch landed on the block";
  EXPECT_LT(handler->player->position().z, block->transform().position().z)
      << "landed before the runner reached the block";
}

}  // namespace
