// DifficultyLedger: follows each try of a level alongside the LevelWatcher, after every frame,
// and writes it into a DifficultyTable: won or lost, the game time from the tap, and every year
// the character lost, put down to the section of the track where it was lost (a child of the
// level's "Sections" object, named with where it starts, or "finish" past them all).
#pragma once

#include <string>
#include <vector>

#include "autoplay/difficulty_table.h"
#include "autoplay/level_watcher.h"

namespace platform {
class Engine;
}

namespace autoplay {

class DifficultyLedger {
 public:
  /// Call after LevelWatcher::Observe of the same frame.
  void Observe(platform::Engine& engine, const LevelWatcher& watcher);

  const DifficultyTable& table() const { return table_; }

 private:
  struct Section {
    std::string name;
    float z0 = 0, z1 = 0;
  };
  void BeginTry(platform::Engine& engine);
  const std::string& SectionAt(float z) const;

  DifficultyTable table_;
  int serial_ = -1;
  bool running_ = false;
  float lastYear_ = 0;
  double tapTime_ = 0;
  DifficultyTable::Try try_;
  std::vector<Section> sections_;
};

}  // namespace autoplay
