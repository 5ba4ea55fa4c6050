/*
 * Watches the combined Year value frame by frame and books each drop as years lost at a place on
 * the track. Observe is a small state machine: entering the Running phase takes the starting
 * values and section spans through BeginTry, later frames compare the value with the last one, and
 * a Won or Lost phase adds the try to the table. A new level serial drops an unfinished try
 * unrecorded. Gains do not cancel losses: 1900, 1950, 1930 records 20 lost.
 */
#include "autoplay/difficulty_ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/player_behaviour.h"

namespace autoplay {
namespace {

// A hit lands as the character reaches a thing's front, or a fighter walks out to meet it: a
// section's reach starts this far before its first part.
constexpr float kReachBeforeUnits = 3.0f;
const std::string kFinish = "finish";

float CombinedYear() {
  Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance();
  return stats ? stats->GetCombinedValue(StatTypes::Year) : 0.0f;
}

}  // namespace

void DifficultyLedger::BeginTry(platform::Engine& engine) {
  try_ = DifficultyTable::Try{};
  try_.level = SaveLoadManager::GetFakeLevel();
  tapTime_ = engine.clock().time();
  lastYear_ = CombinedYear();
  sections_.clear();
  platform::SceneObject* root = engine.scene().Find("Sections");
  // The old sections are already cleared, so without this object every loss is put down to
  // "finish".
  if (!root) return;
  for (int i = 0; i < root->transform().childCount(); ++i) {
    const platform::Transform* child = root->transform().GetChild(i);
    Section s;
    // An inverted infinite range, so the first position visited sets both ends.
    s.z0 = std::numeric_limits<float>::infinity();
    s.z1 = -s.z0;
    std::function<void(const platform::Transform&)> span = [&](const platform::Transform& t) {
      s.z0 = std::min(s.z0, t.position().z);
      s.z1 = std::max(s.z1, t.position().z);
      for (int k = 0; k < t.childCount(); ++k) span(*t.GetChild(k));
    };
    span(*child);
    s.name = fmt::format("{} z{:.0f}", child->object().name(), s.z0);
    sections_.push_back(s);
  }
}

// The nearest section wins, the earlier child on a tie. With spans 10..20 and 30..40, z 8 is
// within the first one's reach (7..20), z 24 is 4 from the first but 3 from the second's reach, so
// it goes to the second, and z above 43 is "finish". The reference points into sections_, so it
// holds only until the next BeginTry.
const std::string& DifficultyLedger::SectionAt(float z) const {
  const Section* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  float last = -std::numeric_limits<float>::infinity();
  for (const Section& s : sections_) {
    last = std::max(last, s.z1);
    const float from = s.z0 - kReachBeforeUnits;
    const float distance = z < from ? from - z : (z > s.z1 ? z - s.z1 : 0.0f);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &s;
    }
  }
  if (!best || z > last + kReachBeforeUnits) return kFinish;
  return best->name;
}

void DifficultyLedger::Observe(platform::Engine& engine, const LevelWatcher& watcher) {
  if (watcher.levelSerial() != serial_) {
    serial_ = watcher.levelSerial();
    running_ = false;
  }
  const LevelWatcher::Phase phase = watcher.phase();
  if (phase == LevelWatcher::Phase::Running && !running_) {
    running_ = true;
    BeginTry(engine);
  }
  if (!running_) return;
  const float year = CombinedYear();
  if (year < lastYear_) {
    const PlayerBehaviour* player = PlayerBehaviour::instance.get();
    const float z = player ? player->transform().position().z : 0.0f;
    const double lost = static_cast<double>(lastYear_ - year);
    try_.yearsLost += lost;
    try_.yearsBySection[SectionAt(z)] += lost;
  }
  lastYear_ = year;
  // Checked after the loss above, so years lost on the ending frame still count. Clearing running_
  // keeps later frames of the same ending from adding the try again.
  if (phase == LevelWatcher::Phase::Won || phase == LevelWatcher::Phase::Lost) {
    running_ = false;
    try_.won = phase == LevelWatcher::Phase::Won;
    try_.seconds = engine.clock().time() - tapTime_;
    table_.Add(try_);
  }
}

}  // namespace autoplay
