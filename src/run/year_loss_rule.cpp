// The run-losing rule: the combined Year below the first fist's year.
#include "run/year_loss_rule.h"

#include <optional>

#include "levelflow/level_state.h"
#include "platform/core/fields.h"
#include "progression/stats/stats_handler.h"
#include "run/player_behaviour.h"

std::optional<int> YearLossRule::LeastYear(const PlayerBehaviour& player) {
  // front() on an empty table is undefined, so no table gives nullopt, which Check treats as no
  // limit rather than as year 0.
  if (!player.fists || player.fists->fistData.empty()) return std::nullopt;
  return player.fists->fistData.front().year;
}

bool YearLossRule::Check() {
  PlayerBehaviour* p = player.get();
  // OnFrame repeats this check, so a player already reported dead must leave here before Die is
  // reached again.
  if (!p || p->IsDead() || p->isFinished) return false;
  const LevelState* level = LevelState::GetInstance();
  if (!level || !level->levelStarted || level->levelFinished) return false;
  auto* stats = Velka::Stats::StatsHandler::GetInstance();
  const std::optional<int> least = LeastYear(*p);
  if (!stats || !least) return false;
  const float year = stats->GetCombinedValue(StatTypes::Year);
  // The float year is compared unrounded: with a least year of 1900, 1900.0 runs on and 1899.5
  // loses.
  if (!IsLost(year, *least)) return false;
  p->Die();
  return true;
}

void YearLossRule::OnFrame() { Check(); }

void YearLossRule::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("player", player);
}
