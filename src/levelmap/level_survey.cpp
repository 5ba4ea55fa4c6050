/*
 * Reads a scene and describes it as a flat list of map marks. The track comes first, then the
 * sections in order along the level, then one pass for each kind of target, pickup and finish. The
 * passes share Covering, which starts a mark at the object's position and, where there is a
 * collider, replaces that with the collider's footprint. SectionAt works on the finished list and
 * relies on its section order.
 */
#include "levelmap/level_survey.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_label.h"
#include "progression/currencies/currency_3d.h"
#include "run/finish_handler.h"
#include "run/obstacle_behaviour.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

namespace levelmap {
namespace {

using Kind = MapMark::Kind;
using platform::Color;

// The level's own palette is not the map's: marks keep one colour per kind so maps compare.
constexpr Color kTrack{0.80f, 0.82f, 0.86f};
constexpr Color kGood{0.20f, 0.55f, 0.95f};
constexpr Color kBad{0.90f, 0.25f, 0.25f};
constexpr Color kBlock{0.95f, 0.60f, 0.15f};
constexpr Color kObstacle{0.35f, 0.10f, 0.12f};
constexpr Color kEnemy{0.75f, 0.15f, 0.55f};
constexpr Color kBag{0.55f, 0.35f, 0.85f};
constexpr Color kMeter{0.10f, 0.65f, 0.60f};
constexpr Color kCoin{1.00f, 0.80f, 0.10f};
constexpr Color kFinish{0.10f, 0.10f, 0.10f};

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
std::string Whole(float v) { return fmt::format("{}", static_cast<long long>(std::lround(v))); }

// Where a collider stands and how far it spreads over the ground, in world units.
void Footprint(const platform::Collider& c, MapMark& m) {
  const platform::Transform& t = c.transform();
  const glm::vec3 centre = t.TransformPoint(c.center());
  // A mirrored object has a negative scale, which would turn the half sizes negative.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const platform::ColliderShape s = c.shape();
  glm::vec3 half{0.0f};
  if (s.kind == platform::ColliderShapeKind::Box) {
    half = s.size * scale * 0.5f;
  } else {
    // A round shape takes the largest of the three scales, so an unevenly scaled one is covered in
    // full.
    const float r = s.radius * std::max({scale.x, scale.y, scale.z});
    half = glm::vec3(r);
    if (s.kind == platform::ColliderShapeKind::Capsule) {
      // Height counts from end to end, caps included, and cannot fall below the radius: radius 0.5
      // and height 2 at scale 1 give 1 along the axis and 0.5 across.
      half[s.direction] = std::max(r, s.height * scale[s.direction] * 0.5f);
    }
  }
  // A turned collider covers the box around its turned corners.
  const glm::mat3 turn = glm::mat3_cast(t.rotation());
  // Adds up how far each turned axis reaches along the world axes. Half sizes of 2 in x and 0.2 in
  // z, turned 90 degrees about y, become 0.2 and 2.
  const glm::vec3 spread =
      glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
  // The mark is flat: its y holds the world's z, and height is dropped.
  m.centre = {centre.x, centre.z};
  m.halfSize = {spread.x, spread.z};
}

MapMark At(Kind kind, const platform::Transform& t, Color colour, std::string label = {}) {
  MapMark m;
  m.kind = kind;
  const glm::vec3 p = t.position();
  m.centre = {p.x, p.z};
  m.halfSize = {0.3f, 0.3f};
  m.colour = colour;
  m.label = std::move(label);
  return m;
}

// With no collider the mark keeps the 0.3 half size and the position that At gave it.
MapMark Covering(Kind kind, const platform::Transform& t, const platform::Collider* c, Color colour,
                 std::string label = {}) {
  MapMark m = At(kind, t, colour, std::move(label));
  if (c) Footprint(*c, m);
  return m;
}

// The object's own collider goes before one found among its children.
const platform::Collider* FirstCollider(const platform::SceneObject& o) {
  if (auto* c = o.GetComponent<platform::Collider>()) return c;
  return o.GetComponentInChildren<platform::Collider>();
}

template <typename T, typename Make>
void Each(const platform::Scene& scene, std::vector<MapMark>& out, Make make) {
  std::vector<T*> all;
  scene.FindObjectsOfType(all);
  for (T* t : all) out.push_back(make(*t));
}

std::string GateText(const DoorBehaviour& d) {
  // The text shown on the gate wins over its value, so the map reads as the player sees it: an
  // amount of "+5" and a name of "Power" give "+5 Power".
  std::string text = d.amountText ? d.amountText->text() : Whole(d.value);
  if (d.nameText && !d.nameText->text().empty()) text += " " + d.nameText->text();
  return text;
}

void AddTrack(const platform::Scene& scene, std::vector<MapMark>& out) {
  const platform::SceneObject* track = scene.Find("Track");
  if (!track) return;
  for (int i = 0; i < track->transform().childCount(); ++i) {
    const platform::SceneObject& child = track->transform().GetChild(i)->object();
    // Only direct children are looked at, and the first "Ground" ends the search, so the list
    // holds at most one track mark.
    if (child.name() != "Ground") continue;
    out.push_back(Covering(Kind::Track, child.transform(), FirstCollider(child), kTrack));
    return;
  }
}

void AddSections(const platform::Scene& scene, std::vector<MapMark>& out) {
  const platform::SceneObject* sections = scene.Find("Sections");
  if (!sections) return;
  std::vector<MapMark> found;
  for (int i = 0; i < sections->transform().childCount(); ++i) {
    const platform::Transform& t = *sections->transform().GetChild(i);
    const float z = t.position().z;
    found.push_back(
        At(Kind::Section, t, kFinish, fmt::format("{} (z {})", t.object().name(), Whole(z))));
  }
  // Children may stand in any order, while SectionAt needs them by z. The stable sort keeps child
  // order where two sections start at the same z.
  std::stable_sort(found.begin(), found.end(),
                   [](const MapMark& a, const MapMark& b) { return a.centre.y < b.centre.y; });
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

std::vector<MapMark> LevelSurvey::Of(const platform::Scene& scene) {
  std::vector<MapMark> out;
  AddTrack(scene, out);
  AddSections(scene, out);
  Each<DoorBehaviour>(scene, out, [](DoorBehaviour& d) {
    // A value of zero counts as good.
    return Covering(Kind::Gate, d.transform(), d.Collider(), d.value < 0 ? kBad : kGood,
                    GateText(d));
  });
  Each<BlockBehaviour>(scene, out, [](BlockBehaviour& b) {
    return Covering(Kind::Block, b.transform(), b.Collider(), kBlock, Whole(b.maxHP));
  });
  Each<ObstacleBehaviour>(scene, out, [](ObstacleBehaviour& o) {
    return Covering(Kind::Obstacle, o.transform(), FirstCollider(o.object()), kObstacle);
  });
  Each<EnemyBehaviour>(scene, out, [](EnemyBehaviour& e) {
    MapMark m = Covering(Kind::Enemy, e.transform(), e.Collider(), kEnemy, Whole(e.maxHP));
    // Set after Covering, since the sight length comes from the enemy and not from its collider.
    m.reach = e.enemyRayLength;
    return m;
  });
  Each<PunchingBagBehaviour>(scene, out, [](PunchingBagBehaviour& b) {
    return Covering(Kind::Bag, b.transform(), b.Collider(), kBag, Whole(b.maxHP));
  });
  Each<PunchMeter>(scene, out, [](PunchMeter& p) {
    std::string label = Whole(p.maxHp);
    if (p.nameText && !p.nameText->text().empty()) label = p.nameText->text() + " " + label;
    return Covering(Kind::Meter, p.transform(), p.Collider(), kMeter, std::move(label));
  });
  Each<Currency3D>(scene, out, [](Currency3D& c) {
    return Covering(Kind::Coin, c.transform(), c.coll.get(), kCoin,
                    Whole(static_cast<float>(c.amount)));
  });
  Each<FinishHandler>(scene, out, [](FinishHandler& f) {
    return Covering(Kind::Finish, f.transform(), FirstCollider(f.object()), kFinish);
  });
  return out;
}

// The last section starting at or before z wins, which is right only while the sections stand in
// ascending z, as Of leaves them. With starts at 0, 40 and 80, z = 50 gives the label of the one
// at 40. Before the first section the result is empty.
std::string LevelSurvey::SectionAt(const std::vector<MapMark>& marks, float z) {
  std::string at;
  for (const MapMark& m : marks) {
    if (m.kind == Kind::Section && m.centre.y <= z) at = m.label;
  }
  return at;
}

}  // namespace levelmap
