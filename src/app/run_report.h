// RunReport: the machine-readable record of a run, one JSON object per level ending: the figures
// of the per-level line, where the runner lost years (and in which section) and where it died,
// and the progression as the next level opens (balance, each stat's level and next price, the
// packs bought, the pack level and every card's count and level). The balance tools read it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "autoplay/level_watcher.h"
#include "levelmap/run_trace.h"

namespace app {

class RunReport {
 public:
  /// What the player owns now, read from the loaded level's shop and collection and the store.
  static nlohmann::ordered_json Progression();

  /// One level's record; `trace` may be null (no trace kept).
  static nlohmann::ordered_json Level(const autoplay::LevelWatcher::Ending& ending,
                                      const levelmap::RunTrace::Level* trace,
                                      const nlohmann::ordered_json& progression);
};

}  // namespace app
