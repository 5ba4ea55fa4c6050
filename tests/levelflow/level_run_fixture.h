// Plays the game's own levels headless on the physics world: finds a level by file name, opens
// it as the stored level (so the interface does not jump elsewhere), taps the start panel through
// the input system, then runs frames until the run ends or time is up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/engine_wiring.h"
#include "levelflow/in_game_ui.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/finish_handler.h"
#include "run/player_behaviour.h"
#include "support/engine_fixture.h"

namespace levelflow_testing {

inline constexpr int kGameLevels = 7;

inline std::string LevelFile(int level) {
  return "scenes/level_" + std::to_string(level) + ".json";
}

/// How a run ended, and where.
struct RunOutcome {
  bool lost = false;
  bool won = false;      // the finish run touched a standing target
  bool crossed = false;  // the finish line was crossed
  float seconds = 0;     // game time from the tap to the ending (or to the time limit)
  float distance = 0;    // the character's z at the ending
  float year = 0;        // the combined Year at the ending
};

class LevelRunFixture : public testing_support::EngineFixture {
 protected:
  LevelRunFixture() {
    app::WireEngine(*engine);
    engine->SetScreenSize(1080, 1920);
  }

  /// Opens the level as the stored one and runs its first frame; false when it is not listed.
  bool Open(int level) {
    const int index = testing_support::BuildIndexOf(*engine, LevelFile(level));
    if (index < 0) return false;
    SaveLoadManager::SetLastPlayedLevel(index);
    engine->LoadSceneImmediate(index);
    RunFrames(1);
    return engine->activeSceneIndex() == index && InGameUI::instance && PlayerBehaviour::instance;
  }

  /// Looks at the start screen for a second, as a player does, then taps the middle of the
  /// screen (the start panel) and waits for the release's click.
  void Tap() {
    RunFrames(60);
    engine->GetSystem<platform::InputSystem>()->Play(
        platform::ScriptedInput{}.Down(0, {540, 960}).Up(1, {540, 960}));
    RunFrames(2);
  }

  static float CombinedYear() {
    auto* stats = Velka::Stats::StatsHandler::GetInstance();
    return stats ? stats->GetStatValue(StatTypes::Year) + stats->GetTempEffect(StatTypes::Year)
                 : 0.0f;
  }

  /// Runs up to `seconds` of game time after the tap; `eachFrame` (may be empty) runs before
  /// every frame, so a test can steer.
  RunOutcome Play(float seconds, const std::function<void()>& eachFrame = {}) {
    RunOutcome out;
    PlayerBehaviour* player = PlayerBehaviour::instance.get();
    InGameUI* ui = InGameUI::instance.get();
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames && !ui->levelFinished; ++i) {
      if (eachFrame) eachFrame();
      RunFrames(1);
      out.seconds += testing_support::kFrameSeconds;
    }
    out.lost = player->IsDead();
    out.won = ui->levelFinished && !player->IsDead();
    out.crossed = player->isFinished;
    out.distance = player->transform().position().z;
    out.year = CombinedYear();
    return out;
  }
};

}  // namespace levelflow_testing
