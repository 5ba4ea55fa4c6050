// LevelWatcher: follows the levels of a run from outside, after every frame. It notices a level
// coming and going (a reload included), the tap, and either ending, and for every level that
// ended and was then left it keeps one report: shown number, build index, won or lost, coins
// earned from the tap to the leaving, distance run, punches thrown, frames and seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelflow/level_state.h"
#include "platform/core/ref.h"

namespace platform {
class Engine;
}

namespace autoplay {

class LevelWatcher {
 public:
  enum class Phase { NoLevel, Waiting, Running, Won, Lost };

  struct Ending {
    int shownLevel = 0;
    int buildIndex = 0;
    bool won = false;
    int64_t coins = 0;
    float distance = 0;
    int punches = 0;
    long long frames = 0;
    double seconds = 0;
    std::string Line() const;
  };

  /// Call after every frame; `frame` counts the frames done.
  void Observe(platform::Engine& engine, long long frame);

  Phase phase() const { return phase_; }
  /// Rises by one whenever another level (or the same one again) is seen.
  int levelSerial() const { return serial_; }
  /// Frames since this level was first seen.
  long long framesInLevel() const { return lastFrame_ - startFrame_; }
  /// Reports of the levels that ended and were left, oldest first.
  const std::vector<Ending>& endings() const { return endings_; }

 private:
  void Begin(platform::Engine& engine, LevelState* level, long long frame);

  platform::Ref<LevelState> level_;
  Phase phase_ = Phase::NoLevel;
  int serial_ = 0;
  long long startFrame_ = 0;
  long long lastFrame_ = 0;
  double startSeconds_ = 0;
  int64_t tapCoins_ = 0;
  float tapZ_ = 0;
  bool ended_ = false;
  Ending pending_;
  std::vector<Ending> endings_;
};

}  // namespace autoplay
