// PlayReport: one log line whenever something a watcher of the page checks changes: the level
// shown, the tap-to-start screen, the level's start, the character's sideways place and the coin
// balance. The browser build prints these (its only window onto the game for a driving test).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace app {

class PlayReport {
 public:
  /// Sideways movement smaller than this is not reported (the run sways a little by itself).
  static constexpr float kMoveStep = 0.25f;

  struct State {
    int level = 0;            // the level number shown to the player
    bool tapToStart = false;  // the level waits for the first tap
    bool started = false;
    std::optional<float> playerX;  // none without a player in the scene
    int64_t coins = 0;
  };

  /// What the loaded scene and the stored progress say now.
  static State Of(const platform::Scene& scene);

  /// The lines for what changed since the last call (every field on the first call).
  std::vector<std::string> Next(const State& now);

 private:
  std::optional<State> last_;
  std::optional<float> reportedX_;
};

}  // namespace app
