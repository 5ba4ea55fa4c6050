#include "autoplay/gate_steering.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "progression/currencies/currency_3d.h"
#include "run/obstacle_behaviour.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

namespace autoplay {
namespace {

constexpr float kPreferredBonus = 1000.0f;  // any preferred stat beats any other
constexpr float kLaneStep = 0.05f;
constexpr float kInTheWayCost = 10.0f;
constexpr float kCrossAhead = 2.0f;       // nearer than this, a thing cannot be swerved across
constexpr float kMoveCost = 0.2f;         // small pull to stay put when lanes tie
constexpr float kBlockWeight = 0.25f;     // blocks are punched away; dodged only when cheap
constexpr float kOtherGateWeight = 0.5f;  // a lesser gate of the goal's row would close it

constexpr float kCoinPull = 0.25f;     // per coin close ahead in reach of a lane
constexpr float kMostCoinPull = 1.5f;  // coins never outweigh a gate more than this far off
constexpr float kLossWeight = 0.1f;    // per unit of a losing gate's amount

constexpr float kTargetPull = 3.0f;    // a wanted target's draw on the lane straight at it
constexpr float kLineUpWidth = 1.5f;   // lanes this far off a wanted target feel less of its draw
constexpr float kDangerWeight = 4.0f;  // an enemy or a Year loss that may end the run
constexpr float kMostFanDegrees = 170.0f;  // a wider fan is taken as this wide

// Where a thing stands along x and how wide it is, from its collider (world scale, rotation
// left out: track pieces stand square to the run).
void Extent(const platform::Collider* c, const platform::Transform& fallback,
            GateSteering::Thing& t) {
  t.x = fallback.position().x;
  t.z = fallback.position().z;
  if (!c) return;
  const platform::Transform& tr = c->transform();
  const glm::vec3 centre = tr.TransformPoint(c->center());
  const glm::vec3 scale = glm::abs(tr.lossyScale());
  t.x = centre.x;
  t.z = centre.z;
  if (auto* box = dynamic_cast<const platform::BoxCollider*>(c)) {
    t.halfWidth = 0.5f * box->size().x * scale.x;
    t.halfDepth = 0.5f * box->size().z * scale.z;
  } else if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(c)) {
    t.halfWidth = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    t.halfDepth = t.halfWidth;
  } else if (auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(c)) {
    t.halfWidth = capsule->radius() * std::max(scale.x, scale.z);
    t.halfDepth = t.halfWidth;
  }
}

}  // namespace

float GateSteering::Worth(StatTypes stat, float value) {
  if (!(value > 0.0f)) return 0.0f;
  switch (stat) {
    case StatTypes::Rate:
    case StatTypes::Power:
    case StatTypes::Year:
      return kPreferredBonus + value;
    case StatTypes::Range:
    case StatTypes::Income:
      return value;
  }
  return 0.0f;
}

bool GateSteering::CanBeat(const Fighter& me, const Foe& foe) {
  if (!(me.power > 0.0f) || !(me.rate > 0.0f)) return false;
  if (!(foe.hp > 0.0f)) return true;
  const float punches = std::ceil(foe.hp / me.power);
  const float seconds = punches / me.rate;
  const float hits = 1.0f + std::ceil(seconds * std::max(foe.punchSpeed, 0.0f));
  return hits * std::max(foe.damage, 0.0f) < 0.5f * me.spareYears;
}

float GateSteering::ChooseX(const std::vector<Thing>& things, float x, float z, const Settings& s) {
  // The goal: the best gate of the nearest row ahead that still has an open gate.
  const Thing* nearest = nullptr;
  for (const Thing& t : things) {
    if (t.kind != Kind::Gate || !t.open || t.z <= z || t.z - z > s.lookAhead) continue;
    if (!nearest || t.z < nearest->z) nearest = &t;
  }
  const Thing* goal = nullptr;
  float bestWorth = 0.0f;
  if (nearest) {
    for (const Thing& t : things) {
      if (t.kind != Kind::Gate || !t.open || std::abs(t.z - nearest->z) > s.rowDepth) continue;
      const float w = Worth(t.stat, t.value);
      if (w > bestWorth) {
        bestWorth = w;
        goal = &t;
      }
    }
  }
  const float goalX = std::clamp(goal ? goal->x : x, -s.range, s.range);

  // How much standing in front of `t` matters now: nearer weighs more; 0 when it is harmless.
  auto weight = [&](const Thing& t) {
    // Until the character is wholly past it, a thing beside it still counts.
    if (t.z + t.halfDepth + s.clearance < z) return 0.0f;
    const float dz = std::max(t.z - t.halfDepth - z, 0.0f);
    if (dz > s.avoidAhead) return 0.0f;
    float w = 0.0f;
    switch (t.kind) {
      case Kind::Obstacle:
        w = 1.0f;
        break;
      case Kind::Block:
        w = kBlockWeight;
        break;
      case Kind::Coin:
      case Kind::Meter:  // it never hurts
        break;
      case Kind::Enemy:
        if (!t.wanted) w = kDangerWeight;
        break;
      case Kind::Gate:
        if (!t.open || &t == goal) break;
        if (t.deadly) {
          w = kDangerWeight;
        } else if (t.value < 0.0f) {
          w = 1.0f + kLossWeight * -t.value;  // through a row of losers, the mildest
        } else if (goal && std::abs(t.z - goal->z) <= s.rowDepth) {
          w = kOtherGateWeight;
        }
        break;
    }
    return w * (2.0f - dz / s.avoidAhead);
  };

  // Standing in front of a thing costs; so does crossing one close ahead on the way to a lane.
  auto cost = [&](float lane) {
    float c = (goal ? std::abs(lane - goalX) : 0.0f) + kMoveCost * std::abs(lane - x);
    const float lo = std::min(lane, x);
    const float hi = std::max(lane, x);
    float pull = 0.0f;
    for (const Thing& t : things) {
      if (t.kind == Kind::Coin) {
        const float dz = t.z - z;
        if (dz >= 0.0f && dz <= s.avoidAhead && std::abs(lane - t.x) < s.pickupReach) {
          pull += kCoinPull;
        }
        continue;
      }
      if (t.wanted && (t.kind == Kind::Enemy || t.kind == Kind::Meter)) {
        // Straight at it, so the punches reach it before the character does.
        const float dz = t.z - z;
        const float off = std::abs(lane - t.x);
        if (dz >= 0.0f && dz <= s.lineUpAhead && off < kLineUpWidth) {
          c -= kTargetPull * (1.0f - off / kLineUpWidth);
        }
        continue;
      }
      const float reach = t.halfWidth + s.clearance;
      if (std::abs(lane - t.x) < reach) c += kInTheWayCost * weight(t);
      const bool close = t.z - t.halfDepth - z < kCrossAhead;
      if (close && lo < t.x + reach && hi > t.x - reach) c += kInTheWayCost * weight(t);
    }
    return c - std::min(pull, kMostCoinPull);
  };

  float bestLane = goalX;
  float bestCost = cost(goalX);
  const int steps = static_cast<int>(std::floor(2.0f * s.range / kLaneStep + 0.5f));
  for (int i = 0; i <= steps; ++i) {
    const float lane = -s.range + static_cast<float>(i) * kLaneStep;
    const float c = cost(lane);
    if (c < bestCost) {
      bestCost = c;
      bestLane = lane;
    }
  }
  return bestLane;
}

void GateSteering::Scan(const platform::Scene& scene, const Fighter& me, std::vector<Thing>& out) {
  out.clear();
  // Through the component index: a scan of the scene cast every component of every object.
  const platform::ComponentIndex& index = scene.componentIndex();
  index.ForEachOnActiveObject<DoorBehaviour>([&](DoorBehaviour& d) {
    Thing t;
    t.kind = Kind::Gate;
    Extent(d.Collider(), d.transform(), t);
    t.stat = d.type;
    t.value = d.value;
    t.open = d.enabled() && !d.hasBlocked && !d.touchedToDoor();
    t.deadly = t.stat == StatTypes::Year && t.value < 0.0f && -t.value >= me.spareYears;
    out.push_back(t);
  });
  index.ForEachOnActiveObject<ObstacleBehaviour>([&](ObstacleBehaviour& o) {
    Thing t;
    Extent(o.GetComponentInChildren<platform::Collider>(), o.transform(), t);
    out.push_back(t);
  });
  index.ForEachOnActiveObject<Currency3D>([&](Currency3D& coin) {
    Thing t;
    t.kind = Kind::Coin;
    t.x = coin.transform().position().x;
    t.z = coin.transform().position().z;
    out.push_back(t);
  });
  index.ForEachOnActiveObject<BlockBehaviour>([&](BlockBehaviour& b) {
    if (b.IsDead()) return;
    Thing t;
    t.kind = Kind::Block;
    Extent(b.Collider(), b.transform(), t);
    out.push_back(t);
  });
  // A bag is punched away like a block; its touch costs years like one.
  index.ForEachOnActiveObject<PunchingBagBehaviour>([&](PunchingBagBehaviour& b) {
    if (b.IsDead()) return;
    Thing t;
    t.kind = Kind::Block;
    Extent(b.Collider(), b.transform(), t);
    out.push_back(t);
  });
  index.ForEachOnActiveObject<EnemyBehaviour>([&](EnemyBehaviour& e) {
    if (e.IsDead()) return;
    Thing t;
    t.kind = Kind::Enemy;
    Extent(e.Collider(), e.transform(), t);
    t.wanted = CanBeat(me, Foe{e.hp(), e.damage, e.punchSpeed});
    if (!t.wanted) {
      // Kept clear of: its whole sway and the reach of its sight fan either side.
      const float halfFan = 0.5f * std::clamp(e.enemyRayAngle, 0.0f, kMostFanDegrees);
      t.halfWidth += std::max(e.enemyRayLength, 0.0f) * std::tan(glm::radians(halfFan));
      if (e.xSpeed != 0.0f) {
        t.x = e.startPos.x;
        t.halfWidth += std::abs(e.xRange);
      }
    }
    out.push_back(t);
  });
  index.ForEachOnActiveObject<PunchMeter>([&](PunchMeter& m) {
    if (m.IsDead()) return;
    Thing t;
    t.kind = Kind::Meter;
    Extent(m.Collider(), m.transform(), t);
    // The launched gate carries its template's stat and the entry's amount.
    if (const PunchMeter::Reward* r = m.FindReward()) {
      const DoorBehaviour* door = r->doorTemplate.get();
      t.stat = door ? door->type : r->type;
      t.value = r->value;
      t.wanted = Worth(t.stat, t.value) > 0.0f;
    }
    out.push_back(t);
  });
}

}  // namespace autoplay
