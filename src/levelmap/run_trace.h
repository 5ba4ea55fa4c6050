// RunTrace: follows the runner through the levels of a run, after every frame, and keeps for each
// level that ended: the path it ran (x, z), every drop of its combined Year with where it happened
// and whether a hit or a gate caused it, and where it died. Shared by the level map (the path
// over the track) and the balance report (where years went).
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "levelflow/level_state.h"
#include "levelmap/map_mark.h"
#include "platform/core/ref.h"

namespace platform {
class Engine;
}

namespace levelmap {

class RunTrace {
 public:
  /// A path point is kept once the runner moved this far from the last one.
  static constexpr float kPathStep = 0.5f;

  struct YearLoss {
    glm::vec2 at{0.0f};  // x, z
    float years = 0;     // positive: years lost
    bool hit = false;    // a hit (obstacle, block, fighter) rather than a gate
    std::string section;
  };

  struct Level {
    int buildIndex = 0;
    bool finished = false;
    std::vector<glm::vec2> path;
    std::vector<YearLoss> losses;
    std::optional<glm::vec2> death;
    std::vector<MapMark> marks;  // the level as it stood after its first frame
    float yearsLost() const;
  };

  /// Call after every frame.
  void Observe(platform::Engine& engine);
  /// Levels that ended and were left, oldest first (the same order as the level watcher's).
  const std::vector<Level>& levels() const { return levels_; }
  /// The level being played, if any.
  const Level* current() const { return level_ ? &current_ : nullptr; }

 private:
  void Begin(platform::Engine& engine);

  platform::Ref<LevelState> level_;
  Level current_;
  bool surveyed_ = false;
  int seen_ = 0;  // frames this level was seen after
  std::optional<float> year_;
  float lastDamageTime_ = 0;  // the player's, when last seen
  std::vector<Level> levels_;
};

}  // namespace levelmap
