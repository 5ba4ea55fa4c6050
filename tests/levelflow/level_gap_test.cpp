// Every gap a runner may aim for in the game's ten levels is either clearly passable or closed: a
// gap that looks open but is narrower than the touch sphere plus a margin drains the run a hit at a
// time. The colliders that hurt on touch (obstacles, blocks, bags), the track's raised edges, the
// swerve range and the touch radius are all read from the loaded level, not restated here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "level_run_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "run/movement_handler.h"
#include "targets/block_behaviour.h"
#include "targets/punching_bag_behaviour.h"

namespace {

using levelflow_testing::kGameLevels;
using levelflow_testing::LevelRunFixture;

// Room beyond the touch diameter that makes a gap clearly passable, in world units.
constexpr float kPassMarginUnits = 0.6f;
// Footprints this close count as touching: a closed gap.
constexpr float kClosedUnits = 1e-3f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// A collider's extent on the ground (x across, z along the track).
struct Footprint {
  std::string name;
  float x0, x1, z0, z1;
  float top = 0;  // highest point, for telling raised track edges from the ground
};

float Separation(float a0, float a1, float b0, float b1) {
  return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
}

/// World footprint of a collider: its local box (a capsule's box around it) through its transform.
bool FootprintOf(const platform::Collider& c, Footprint& out) {
  glm::vec3 half;
  if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
    half = box->size() * 0.5f;
  } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) {
    const glm::vec3 s = glm::abs(c.transform().lossyScale());
    // A sphere scales with the largest axis: undo each axis so the box below is round.
    half = glm::vec3(sphere->radius() * std::max({s.x, s.y, s.z})) / glm::max(s, glm::vec3(1e-6f));
  } else if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
    half = glm::vec3(capsule->radius());
    const int axis =
        capsule->direction() >= 0 && capsule->direction() <= 2 ? capsule->direction() : 1;
    half[axis] = std::max(capsule->radius(), capsule->height() * 0.5f);
  } else {
    return false;
  }
  glm::vec3 lo(kInf), hi(-kInf);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner =
        c.center() + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
    const glm::vec3 w = c.transform().TransformPoint(corner);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // Name the part by the piece it belongs to: a block's collider sits on the block itself.
  const platform::SceneObject& o = c.object();
  const platform::Transform* parent = o.transform().parent();
  std::string name = o.name();
  if (parent && (name == "Body" || name == "Bag")) name = parent->object().name() + "/" + name;
  out = {name, lo.x, hi.x, lo.z, hi.z, hi.y};
  return true;
}

class LevelGapTest : public LevelRunFixture {
 protected:
  /// What hurts a runner who touches it, outside the finish stretch (where nothing hurts), and
  /// the two walls: the raised track edges or the swerve range's reach, whichever is nearer.
  std::vector<Footprint> Hazards() {
    PlayerBehaviour* player = PlayerBehaviour::instance.get();
    auto* movement = scene().FindObjectOfType<MovementHandler>();
    std::vector<Footprint> out;
    if (!player || !movement) return out;
    const float reach = movement->swerveRange + player->obstacleRange;
    float left = -reach, right = reach;
    std::vector<platform::Collider*> colliders;
    scene().FindObjectsOfType(colliders);
    for (platform::Collider* c : colliders) {
      Footprint f;
      if (!c->enabled() || !c->object().activeInHierarchy() || !FootprintOf(*c, f)) continue;
      const platform::SceneObject& o = c->object();
      if (o.GetComponentInParent<FinishHandler>()) continue;
      const bool touches = player->obstacleLayer.Contains(o.layer()) ||
                           (player->damageableLayer.Contains(o.layer()) &&
                            (o.GetComponentInParent<BlockBehaviour>() ||
                             o.GetComponentInParent<PunchingBagBehaviour>()));
      if (touches) {
        out.push_back(f);
      } else if (f.top > 0.05f && f.z1 - f.z0 > 100.0f) {
        // A raised edge running the track's length.
        if (f.x1 <= 0.0f) left = std::max(left, f.x1);
        if (f.x0 >= 0.0f) right = std::min(right, f.x0);
      }
    }
    out.push_back({"left wall", -kInf, left, -kInf, kInf});
    out.push_back({"right wall", right, kInf, -kInf, kInf});
    return out;
  }

  /// Gaps a runner could aim for that are neither closed nor clearly passable: side by side (less
  /// than a touch diameter apart along the track), with nothing standing between them.
  static std::vector<std::string> BadGaps(const std::vector<Footprint>& hazards, float diameter) {
    std::vector<std::string> bad;
    for (size_t i = 0; i < hazards.size(); ++i) {
      for (size_t j = 0; j < hazards.size(); ++j) {
        const Footprint& a = hazards[i];
        const Footprint& b = hazards[j];
        if (i == j || a.x1 > b.x0) continue;  // b lies wholly to the right of a
        const float dx = b.x0 - a.x1;
        const float dz = Separation(a.z0, a.z1, b.z0, b.z1);
        if (dz >= diameter) continue;
        const float gap = std::hypot(dx, dz);
        if (gap <= kClosedUnits || gap >= diameter + kPassMarginUnits) continue;
        const float z0 = std::max(a.z0, b.z0) - diameter, z1 = std::min(a.z1, b.z1) + diameter;
        const bool between = std::any_of(hazards.begin(), hazards.end(), [&](const Footprint& c) {
          return &c != &a && &c != &b && c.x0 < b.x0 && c.x1 > a.x1 && c.z0 < z1 && c.z1 > z0;
        });
        if (between) continue;
        bad.push_back(a.name + " and " + b.name + " at x " + std::to_string(a.x1) + " to " +
                      std::to_string(b.x0) + ", z " + std::to_string(std::max(a.z0, b.z0)) +
                      ": gap " + std::to_string(gap));
      }
    }
    return bad;
  }
};

TEST_F(LevelGapTest, AGapBetweenTwoPostsIsFoundAndAClosedOrWideOneIsNot) {
  const float d = 1.2f;
  const std::vector<Footprint> narrow = {{"a", -3.2f, -1.6f, 0, 0.6f}, {"b", -0.8f, 0.8f, 0, 0.6f}};
  EXPECT_EQ(BadGaps(narrow, d).size(), 1u) << "the gap of 0.8 that drained level 5";
  const std::vector<Footprint> touching = {{"a", -2.4f, -0.8f, 0, 1}, {"b", -0.8f, 0.8f, 0, 1}};
  EXPECT_TRUE(BadGaps(touching, d).empty());
  const std::vector<Footprint> wide = {{"a", -3.0f, -1.0f, 0, 1}, {"b", 1.0f, 2.0f, 0, 1}};
  EXPECT_TRUE(BadGaps(wide, d).empty());
  const std::vector<Footprint> staggered = {{"a", -3.0f, -1.0f, 0, 1}, {"b", -0.5f, 1.0f, 3, 4}};
  EXPECT_TRUE(BadGaps(staggered, d).empty()) << "far enough apart along the track to weave";
  const std::vector<Footprint> filled = {
      {"a", -3.0f, -1.0f, 0, 1}, {"m", -1.0f, -0.2f, 0, 1}, {"b", -0.2f, 1.0f, 0, 1}};
  EXPECT_TRUE(BadGaps(filled, d).empty()) << "a wall of three has no gap";
}

TEST_F(LevelGapTest, EveryGapInEveryLevelIsClearlyPassableOrClosed) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(Open(level));
    const float diameter = 2.0f * PlayerBehaviour::instance->obstacleRange;
    ASSERT_GT(diameter, 0.0f);
    const std::vector<Footprint> hazards = Hazards();
    EXPECT_GT(hazards.size(), 10u) << "the level's obstacles and blocks were found";
    for (const std::string& gap : BadGaps(hazards, diameter)) ADD_FAILURE() << gap;
  }
}

}  // namespace
