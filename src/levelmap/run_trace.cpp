/*
 * Builds a record of each level by polling once a frame. Observe compares the current LevelState
 * with the one it saw last; on a change it stores the old record if that level finished, drops it
 * otherwise, and has Begin clear the working state. Within a level it surveys the marks once, then
 * extends the path and compares each combined Year with the previous frame's to find losses.
 */
#include "levelmap/run_trace.h"

#include <glm/geometric.hpp>

#include "levelmap/level_survey.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "progression/stats/stats_handler.h"
#include "run/player_behaviour.h"

namespace levelmap {
namespace {

// Years below this drop are float noise of the stat sums, not a loss.
constexpr float kLeastLoss = 1e-3f;

// Without a handler there is no value rather than 0, which would read as a loss of every year.
std::optional<float> CombinedYear() {
  auto* stats = Velka::Stats::StatsHandler::GetInstance();
  if (!stats) return std::nullopt;
  return stats->GetCombinedValue(StatTypes::Year);
}

}  // namespace

float RunTrace::Level::yearsLost() const {
  float sum = 0;
  for (const YearLoss& l : losses) sum += l.years;
  return sum;
}

void RunTrace::Begin(platform::Engine& engine) {
  current_ = Level{};
  current_.buildIndex = engine.activeSceneIndex();
  surveyed_ = false;
  seen_ = 0;
  // With no earlier reading, the new level's first Year is only stored, so a difference between
  // two levels is never booked as a loss.
  year_.reset();
  lastDamageTime_ = 0;
}

void RunTrace::Observe(platform::Engine& engine) {
  LevelState* level = LevelState::GetInstance();
  if (level != level_.get()) {
    if (current_.finished) levels_.push_back(std::move(current_));
    level_ = level;
    Begin(engine);
  }
  if (!level) return;
  if (!surveyed_ && seen_++ > 0) {
    // After the level's first frame, not the frame that loaded it: the gates have written their
    // texts by then.
    current_.marks = LevelSurvey::Of(engine.scene());
    surveyed_ = true;
  }
  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  if (!player || !level->levelStarted) return;
  const glm::vec3 p = player->transform().position();
  const glm::vec2 at{p.x, p.z};
  if (current_.path.empty() || glm::distance(current_.path.back(), at) >= kPathStep) {
    current_.path.push_back(at);
  }
  const bool hit = player->lastDamageTime != lastDamageTime_;
  lastDamageTime_ = player->lastDamageTime;
  const std::optional<float> year = CombinedYear();
  // A Year going from 20 to 17.5 records a loss of 2.5; gains are not recorded, and nothing is
  // after the finish.
  if (!current_.finished && year && year_ && *year_ - *year > kLeastLoss) {
    current_.losses.push_back(
        {at, *year_ - *year, hit, LevelSurvey::SectionAt(current_.marks, at.y)});
  }
  year_ = year;
  if (!current_.finished && level->levelFinished) {
    current_.finished = true;
    // The end point is kept even when it lies within kPathStep of the last one.
    current_.path.push_back(at);
    if (player->isDead) current_.death = at;
  }
}

}  // namespace levelmap
