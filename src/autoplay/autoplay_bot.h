// AutoplayBot: plays the game as a player would, once per frame before the frame runs. It taps
// to start (a pointer press and release through the input system, so the level's own tap-to-start
// control runs; a bought-card panel in the way is closed first), drags like a finger to steer for
// the best gate and around what stands in the way, and at a level's end moves on: after a win it
// closes the level-end stats and uses the next-level control, after a loss the restart control.
// Before each tap it spends the coins (CoinSpender). Calls it makes on the game directly are
// BotActions, kept for recordings.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "autoplay/bot_action.h"
#include "autoplay/bot_skill.h"
#include "autoplay/gate_steering.h"
#include "autoplay/level_watcher.h"

namespace platform {
class Engine;
class InputSystem;
}  // namespace platform

namespace autoplay {

class AutoplayBot {
 public:
  /// Frames a level runs before the bot acts: a level that jumps to the stored level on its
  /// first frame is gone by then.
  static constexpr long long kSettleFrames = 15;
  static constexpr long long kTapRetryFrames = 60;
  /// Frames an end panel is looked at before its control is used.
  static constexpr long long kReadFrames = 30;
  /// Frames the completion panel is left to count the prize up.
  static constexpr long long kPrizeFrames = 90;
  /// Most swerve per frame, in world units: a quick finger, not a jump.
  static constexpr float kMostSwervePerFrame = 0.2f;
  /// Height of the steering finger, as a fraction of the screen (clear of the top bar).
  static constexpr float kFingerHeight = 0.4f;

  using Print = std::function<void(const std::string&)>;

  /// Prints the spending rule through `print`, which also gets every purchase line. `skill`
  /// says how well it steers (a perfect one by default).
  explicit AutoplayBot(Print print, BotSkill skill = BotSkill(1.0f, 0));

  /// Before frame `frame` (from 0): pushes this frame's pointer events into the engine's input
  /// system and applies any direct action, appending it to `done`.
  void Tick(platform::Engine& engine, const LevelWatcher& watcher, long long frame,
            std::vector<BotAction>& done);

 private:
  void StartLevel(platform::Engine& engine, platform::InputSystem& input, long long frame,
                  std::vector<BotAction>& done);
  /// True while the bought-card panel covers the start screen; closes it once it can be.
  bool CardPanelUp(long long frame, std::vector<BotAction>& done);
  /// True while the new-level popup is up; closes it with its button after a read.
  bool InfoPopupUp(long long frame, std::vector<BotAction>& done);
  void Steer(platform::Engine& engine, platform::InputSystem& input);
  void MoveOn(const LevelWatcher& watcher, long long frame, std::vector<BotAction>& done);
  void Act(BotAction::Kind kind, long long frame, std::vector<BotAction>& done);
  void Press(platform::InputSystem& input, glm::vec2 at);
  void Release(platform::InputSystem& input);

  Print print_;
  BotSkill skill_;
  int serial_ = -1;  // the level the fields below belong to
  bool spent_ = false;
  long long tapFrame_ = -1;
  bool pressing_ = false;
  bool tapping_ = false;  // the press is a tap, released on the next frame
  glm::vec2 pointer_{0.0f};
  long long panelSince_ = -1;
  bool statsClosed_ = false;
  bool movedOn_ = false;
  int fingerTries_ = 0;  // presses the interface took instead of the track
  int taps_ = 0;         // taps tried on this level's start screen
  int upgradesSincePack_ = 0;
  std::vector<GateSteering::Thing> things_;
};

}  // namespace autoplay
