// A test's stand-in for a player who steers: every frame it looks a short way down the track,
// scores lanes across it (obstacles and standing blocks to avoid, lowering gates to avoid, raising
// gates and coins to take) and slides the character toward the best lane at a finger's pace. It
// moves the character itself rather than dragging, so it checks the content, not the swerve.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "progression/currencies/currency_3d.h"
#include "run/finish_handler.h"
#include "run/movement_handler.h"
#include "run/obstacle_behaviour.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"

namespace levelflow_testing {

class LaneSteering {
 public:
  static constexpr float kLookAhead = 14.0f;
  static constexpr float kUnitsPerSecond = 9.0f;  // a quick swipe
  static constexpr float kEdge = 3.1f;

  void operator()() const {
    platform::Scene& scene = platform::Engine::Current().scene();
    auto* handler = scene.FindObjectOfType<MovementHandler>();
    if (!handler || !handler->player || !handler->enabled()) return;
    platform::Transform& player = *handler->player;
    const glm::vec3 at = player.position();

    std::vector<Thing> things;
    std::vector<ObstacleBehaviour*> obstacles;
    scene.FindObjectsOfType(obstacles);
    for (auto* o : obstacles) things.push_back({o->transform().position(), 0.8f, 100.0f});
    std::vector<BlockBehaviour*> blocks;
    scene.FindObjectsOfType(blocks);
    for (auto* b : blocks) {
      if (b->IsDead() || !b->Collider() || !b->Collider()->enabled()) continue;
      // A finish block spans the track: nothing to steer around.
      if (b->object().GetComponentInParent<FinishHandler>()) continue;
      things.push_back({b->transform().position(), 0.6f, 4.0f});
    }
    std::vector<DoorBehaviour*> doors;
    scene.FindObjectsOfType(doors);
    for (auto* d : doors) {
      if (d->touchedToDoor() || d->hasBlocked || !d->Collider() || !d->Collider()->enabled())
        continue;
      const float worth = d->type == StatTypes::Year ? 3.0f : 1.5f;
      things.push_back(
          {d->transform().position(), 1.3f * d->transform().lossyScale().x, -d->value * worth});
    }

    std::vector<Currency3D*> coins;
    scene.FindObjectsOfType(coins);
    for (auto* c : coins) things.push_back({c->transform().position(), 0.2f, -0.8f});

    float best = at.x;
    float bestCost = 1e9f;
    for (float x = -kEdge; x <= kEdge + 1e-3f; x += 0.1f) {
      float cost = 0.3f * std::fabs(x - at.x);
      for (const Thing& t : things) {
        const float ahead = t.at.z - at.z;
        if (ahead < -0.5f || ahead > kLookAhead) continue;
        const float gap = std::fabs(t.at.x - x) - t.halfWidth - 0.6f;
        if (gap < 0.0f) cost += t.cost * (1.0f + (kLookAhead - ahead) / kLookAhead);
      }
      if (cost < bestCost - 1e-4f) {
        bestCost = cost;
        best = x;
      }
    }
    const float step = kUnitsPerSecond * platform::Engine::Current().clock().deltaTime();
    const float x = at.x + std::clamp(best - at.x, -step, step);
    player.SetPosition({x, at.y, at.z});
  }

 private:
  struct Thing {
    glm::vec3 at;
    float halfWidth;
    float cost;  // what running into it costs; negative: worth taking
  };
};

}  // namespace levelflow_testing
