// RunReport: the machine-readable record of a run, one JSON object per level ending: the figures
// of the per-level line, where the runner lost years (and in which section) and where it died,
// what the bot bought on the level's start screen, and the progression as the next level opens
// (balance, each stat's level and next price, the pack level and counter, every card's count). The
// balance tools read it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/bot_action.h"
#include "autoplay/level_watcher.h"
#include "levelmap/run_trace.h"

namespace app {

class RunReport {
 public:
  /// What the player owns now, read from the loaded level's shop and collection and the store.
  static nlohmann::ordered_json Progression();

  /// One level's record; `trace` may be null (no trace kept). `bought` holds the bot's actions
  /// from the previous ending to this one: what it bought on this level's start screen.
  static nlohmann::ordered_json Level(const autoplay::LevelWatcher::Ending& ending,
                                      const levelmap::RunTrace::Level* trace,
                                      const std::vector<autoplay::BotAction>& bought,
                                      const nlohmann::ordered_json& progression);
};

}  // namespace app
