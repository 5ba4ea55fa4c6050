/*
 * Turns a snapshot of the scene and the stored progress into log lines by comparing it with the
 * previous one. Of reads the state and keeps nothing; Next holds the memory and replaces it on
 * each call, so one object must get the snapshots in order. The two flags are reported only when
 * they turn true, while level and coins are reported on a change either way.
 */
#include "app/play_report.h"

#include <fmt/format.h>

#include <cmath>

#include "levelflow/in_game_ui.h"
#include "levelflow/level_state.h"
#include "platform/core/scene.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/stored_text.h"
#include "run/player_behaviour.h"

namespace app {

PlayReport::State PlayReport::Of(const platform::Scene& scene) {
  State s;
  s.level = SaveLoadManager::GetFakeLevel();
  const LevelState* level = scene.FindObjectOfType<LevelState>();
  s.started = level && level->levelStarted;
  // A level waits for the tap until it starts; with an interface, while it shows its panel.
  const InGameUI* ui = scene.FindObjectOfType<InGameUI>();
  s.tapToStart = level && !s.started &&
                 (!ui || (ui->tapToStartPanel && ui->tapToStartPanel->activeInHierarchy()));
  if (const PlayerBehaviour* player = scene.FindObjectOfType<PlayerBehaviour>()) {
    s.playerX = player->transform().position().x;
  }
  const CurrenciesHandler* handler = scene.FindObjectOfType<CurrenciesHandler>();
  // The live handler's balance wins while the scene has one; otherwise the stored amount stands
  // in.
  s.coins = handler ? handler->GetAmount(CurrencyTypes::Coins)
                    : SaveLoadManager::GetCurrency(StoredText::EnumName(CurrencyTypes::Coins));
  return s;
}

std::vector<std::string> PlayReport::Next(const State& now) {
  std::vector<std::string> lines;
  const bool first = !last_;
  if (first || now.level != last_->level) lines.push_back(fmt::format("play: level {}", now.level));
  if (first || now.coins != last_->coins) lines.push_back(fmt::format("play: coins {}", now.coins));
  if ((first || !last_->tapToStart) && now.tapToStart) lines.emplace_back("play: tap to start");
  if ((first || !last_->started) && now.started) lines.emplace_back("play: level started");
  // Compares with the last printed place, not the last frame's, so slow drift adds up: after a
  // line at 0.00, 0.10 and 0.20 print nothing and 0.30 prints.
  if (now.playerX && (!reportedX_ || std::abs(*now.playerX - *reportedX_) >= kMoveStep)) {
    lines.push_back(fmt::format("play: player x {:.2f}", *now.playerX));
    reportedX_ = now.playerX;
  }
  last_ = now;
  return lines;
}

}  // namespace app
