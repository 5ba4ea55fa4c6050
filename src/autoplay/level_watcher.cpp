#include "autoplay/level_watcher.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/player_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

namespace autoplay {
namespace {

int64_t Coins() {
  CurrenciesHandler* c = CurrenciesHandler::GetInstance();
  return c ? c->GetAmount(CurrencyTypes::Coins) : 0;
}

// Through the component index: a scan of the whole scene three times a frame cost more than the
// level itself.
template <typename T>
int CountDead(const platform::Scene& scene) {
  int dead = 0;
  scene.componentIndex().ForEachOnActiveObject<T>([&dead](const T& t) { dead += t.IsDead(); });
  return dead;
}

}  // namespace

std::string LevelWatcher::Ending::Line() const {
  return fmt::format(
      "level {} (build index {}): {}, coins {}, distance {:.1f}, punches {}, enemies {}, bags {}, "
      "meters {}, frames {}, seconds {:.2f}",
      shownLevel, buildIndex, won ? "won" : "lost", coins, distance, punches, enemies, bags, meters,
      frames, seconds);
}

void LevelWatcher::Begin(platform::Engine& engine, LevelState* level, long long frame) {
  level_ = level;
  ++serial_;
  startFrame_ = frame;
  startSeconds_ = engine.clock().realtimeSinceStartup();
  ended_ = false;
  phase_ = level ? Phase::Waiting : Phase::NoLevel;
  pending_ = Ending{};
  pending_.shownLevel = SaveLoadManager::GetFakeLevel();
  pending_.buildIndex = engine.activeSceneIndex();
}

void LevelWatcher::CountFallen(platform::Engine& engine) {
  const platform::Scene& scene = engine.scene();
  pending_.enemies = CountDead<EnemyBehaviour>(scene);
  pending_.bags = CountDead<PunchingBagBehaviour>(scene);
  pending_.meters = CountDead<PunchMeter>(scene);
}

void LevelWatcher::Observe(platform::Engine& engine, long long frame) {
  lastFrame_ = frame;
  LevelState* level = LevelState::GetInstance();
  if (level != level_.get() || (!level && phase_ != Phase::NoLevel)) {
    // The level was left: coins still flying were credited as it went.
    if (ended_) {
      pending_.coins = Coins() - tapCoins_;
      pending_.frames = frame - startFrame_;
      pending_.seconds = engine.clock().realtimeSinceStartup() - startSeconds_;
      endings_.push_back(pending_);
    }
    Begin(engine, level, frame);
  }
  if (!level) return;

  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  if (phase_ == Phase::Waiting && level->levelStarted) {
    phase_ = Phase::Running;
    tapCoins_ = Coins();
    tapZ_ = player ? player->transform().position().z : 0.0f;
  }
  // Counted while the level is here: the finish stretch's targets fall after the ending began.
  if (phase_ != Phase::Waiting) CountFallen(engine);
  if (!ended_ && level->levelFinished) {
    ended_ = true;
    // The level says how it ended: a fail need not be a death.
    const bool lost = level->levelFailed;
    phase_ = lost ? Phase::Lost : Phase::Won;
    pending_.won = !lost;
    if (player) {
      pending_.distance = player->transform().position().z - tapZ_;
      pending_.punches = player->punchesThrown();
    }
  }
}

}  // namespace autoplay
