// The four queries on the query-only world. Filtering happens in each callback's needsCollision
// from the collider's live state (enabled, object active, layer), so a collider switched off
// is never found, whatever the last sync saw. Results go straight into the caller's buffer.
#include "platform/bullet/bullet_queries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/bullet/bullet_convert.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

namespace platform::bullet {
namespace {

// Manifolds the dispatcher's list has room for from the start (queries need one at a time).
constexpr size_t kManifoldSlots = 4;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const QueryTarget& TargetOf(const btCollisionObject* o) {
  return *static_cast<const QueryTarget*>(o->getUserPointer());
}

Collider* ColliderOf(const btCollisionObject* o) { return TargetOf(o).collider; }

// The hit names its collider and the body that collider moves with.
void Name(RaycastHit& hit, const btCollisionObject* o) {
  const QueryTarget& target = TargetOf(o);
  hit.collider = target.collider;
  hit.rigidbody = target.body;
}

bool Passes(const btBroadphaseProxy* proxy, const btCollisionObject* probe, int layerMask) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o == probe) return false;
  const Collider* c = ColliderOf(o);
  const auto bit = static_cast<uint32_t>(layerMask) >> static_cast<uint32_t>(c->object().layer());
  return (bit & 1u) != 0 && c->isActiveAndEnabled();
}

// The broadphase pairs boxes with boxes; a sphere misses the corners of its box. Testing the
// sphere against the candidate's box first spares the narrow phase for those.
bool SphereTouchesBox(const btBroadphaseProxy* proxy, const btVector3& center, btScalar radius) {
  btVector3 nearest = center;
  nearest.setMax(proxy->m_aabbMin);
  nearest.setMin(proxy->m_aabbMax);
  return (nearest - center).length2() <= radius * radius;
}

void FillTarget(RaycastHit& hit) {
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
}

// The nearest hits, nearest first, one per collider, at most out.size() of them.
class HitList {
 public:
  explicit HitList(std::span<RaycastHit> out) : out_(out) {}
  int count() const { return count_; }

  void Offer(const RaycastHit& hit) {
    for (int i = 0; i < count_; ++i) {
      if (out_[Index(i)].collider != hit.collider) continue;
      if (out_[Index(i)].distance <= hit.distance) return;
      for (int j = i; j + 1 < count_; ++j) out_[Index(j)] = out_[Index(j + 1)];
      --count_;
      break;
    }
    const int cap = static_cast<int>(out_.size());
    if (cap == 0) return;
    if (count_ == cap) {
      if (out_[Index(cap - 1)].distance <= hit.distance) return;
      --count_;
    }
    int at = count_;
    while (at > 0 && out_[Index(at - 1)].distance > hit.distance) {
      out_[Index(at)] = out_[Index(at - 1)];
      --at;
    }
    out_[Index(at)] = hit;
    ++count_;
  }

 private:
  static size_t Index(int i) { return static_cast<size_t>(i); }
  std::span<RaycastHit> out_;
  int count_ = 0;
};

// Contacts of the probe sphere with the colliders its mask lets through. Bullet's broadphase
// offers everything whose box meets the sphere's box; the filter drops what the sphere misses.
struct SphereContactCallback : btCollisionWorld::ContactResultCallback {
  SphereContactCallback(const btCollisionObject* probeObject, int mask, btScalar probeRadius)
      : probe(probeObject), layerMask(mask), radius(probeRadius) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return SphereTouchesBox(proxy, probe->getWorldTransform().getOrigin(), radius) &&
           Passes(proxy, probe, layerMask);
  }

  const btCollisionObject* probe;
  int layerMask;
  btScalar radius;
};

struct OverlapCallback final : SphereContactCallback {
  OverlapCallback(const btCollisionObject* probeObject, int mask, std::span<Collider*> results,
                  btScalar probeRadius)
      : SphereContactCallback(probeObject, mask, probeRadius), out(results) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Points just outside the sphere are reported too (within the contact threshold).
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* other =
        w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = ColliderOf(other);
    any = true;
    for (int i = 0; i < count; ++i) {
      if (out[static_cast<size_t>(i)] == c) return 0;
    }
    if (count < static_cast<int>(out.size())) out[static_cast<size_t>(count++)] = c;
    return 0;
  }

  std::span<Collider*> out;
  int count = 0;
  bool any = false;
};

// Colliders the cast sphere already overlaps where it starts: the sweep alone misses them.
struct StartOverlapCallback final : SphereContactCallback {
  StartOverlapCallback(const btCollisionObject* probeObject, int mask, HitList& list,
                       glm::vec3 backwards, btScalar probeRadius)
      : SphereContactCallback(probeObject, mask, probeRadius), hits(list), normal(backwards) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const bool otherIsFirst = w0->getCollisionObject() != probe;
    RaycastHit hit;
    Name(hit, otherIsFirst ? w0->getCollisionObject() : w1->getCollisionObject());
    hit.point = ToGlm(otherIsFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
    hit.normal = normal;
    hit.distance = 0.0f;
    hits.Offer(hit);
    return 0;
  }

  HitList& hits;
  glm::vec3 normal;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* probeObject, int mask, HitList& list, float length)
      : probe(probeObject), layerMask(mask), hits(list), maxDistance(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Passes(proxy, probe, layerMask);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    RaycastHit hit;
    Name(hit, r.m_hitCollisionObject);
    hit.distance = r.m_hitFraction * maxDistance;
    hit.point = ToGlm(r.m_hitPointLocal);  // Bullet gives this one in world space
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    hit.normal = ToGlm(n);
    hits.Offer(hit);
    // Keep the closest fraction at 1 so that every collider along the sweep is reported.
    return m_closestHitFraction;
  }

  const btCollisionObject* probe;
  int layerMask;
  HitList& hits;
  float maxDistance;
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact points on boxes
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Passes(proxy, nullptr, layerMask);
  }

  int layerMask;
};

}  // namespace

BulletQueries::BulletQueries()
    : dispatcher_(&config_),
      broadphase_(&pairs_),
      world_(&dispatcher_, &broadphase_, &config_),
      probeShape_(1.0f) {
  broadphase_.m_deferedcollide = true;  // no pair search when an object moves
  probe_.setCollisionShape(&probeShape_);
  // A contact test holds one contact manifold at a time, from a pool, but the dispatcher's list
  // of them grows on the heap the first time: grow it here, so queries do not allocate.
  std::array<btPersistentManifold*, kManifoldSlots> held{};
  for (auto*& m : held) m = dispatcher_.getNewManifold(&probe_, &probe_);
  for (auto* m : held) dispatcher_.releaseManifold(m);
  // Likewise the broadphase's ray stack, which rays and sweeps share: size it with one ray.
  world_.addCollisionObject(&probe_, 0, 0);
  const btVector3 from(0, 0, -2), to(0, 0, 2);
  btCollisionWorld::ClosestRayResultCallback ray(from, to);
  world_.rayTest(from, to, ray);
  world_.removeCollisionObject(&probe_);
}

BulletQueries::~BulletQueries() {
  // Objects still here belong to the world's owner; only their broadphase entries go.
  for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
    world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
  }
}

void BulletQueries::Add(btCollisionObject& object, bool scattered) {
  // Group 0 and mask 0: these objects never form pairs; the callbacks do the filtering.
  world_.addCollisionObject(&object, 0, 0);
  if (!scattered) tree_.NoteChange();
}

void BulletQueries::Remove(btCollisionObject& object) {
  world_.removeCollisionObject(&object);
  tree_.NoteChange();
}

void BulletQueries::Update(btCollisionObject& object) { world_.updateSingleAabb(&object); }

void BulletQueries::Refuse(Query query, const char* what) {
  if (refused_ & query) return;
  refused_ |= query;
  const char* name = query == kOverlap ? "OverlapSphere"
                     : query == kCheck ? "CheckSphere"
                     : query == kCast  ? "SphereCast"
                                       : "Raycast";
  Log::Warning(std::string("Physics: ") + name + " was given " + what +
               "; it finds nothing (later ones are not logged)");
}

bool BulletQueries::PlaceProbe(glm::vec3 center, float radius, Query query) {
  if (!Finite(center)) {
    Refuse(query, "a centre that is not a finite number");
    return false;
  }
  if (!std::isfinite(radius) || radius < 0.0f) {
    Refuse(query, "a radius below 0 or not a number");
    return false;
  }
  probeShape_.setUnscaledRadius(radius);
  probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return true;
}

int BulletQueries::OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                                 int layerMask) {
  if (!PlaceProbe(center, radius, kOverlap)) return 0;
  OverlapCallback cb(&probe_, layerMask, results, radius);
  world_.contactTest(&probe_, cb);
  return cb.count;
}

bool BulletQueries::CheckSphere(glm::vec3 center, float radius, int layerMask) {
  if (!PlaceProbe(center, radius, kCheck)) return false;
  OverlapCallback cb(&probe_, layerMask, {}, radius);
  world_.contactTest(&probe_, cb);
  return cb.any;
}

int BulletQueries::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                              std::span<RaycastHit> results, float maxDistance, int layerMask) {
  if (!PlaceProbe(origin, radius, kCast)) return 0;
  if (!Finite(direction) || std::isnan(maxDistance)) {
    Refuse(kCast, "a direction or length that is not a number");
    return 0;
  }
  const float len = glm::length(direction);
  const glm::vec3 dir = len > 1e-6f ? direction / len : glm::vec3(0.0f);
  HitList hits(results);

  StartOverlapCallback start(&probe_, layerMask, hits, -dir, radius);
  world_.contactTest(&probe_, start);

  const float distance = std::min(maxDistance, Physics::kMaxCastDistance);
  if (len > 1e-6f && distance > 0.0f) {
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    SweepCallback sweep(&probe_, layerMask, hits, distance);
    world_.convexSweepTest(&probeShape_, from, to, sweep);
  }
  for (int i = 0; i < hits.count(); ++i) FillTarget(results[static_cast<size_t>(i)]);
  return hits.count();
}

bool BulletQueries::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                            float maxDistance, int layerMask) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    Refuse(kRay, "an origin, direction or length that is not a number");
    return false;
  }
  const float len = glm::length(direction);
  const float distance = std::min(maxDistance, Physics::kMaxCastDistance);
  if (len <= 1e-6f || distance <= 0.0f) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / len * distance);
  RayCallback cb(from, to, layerMask);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit = RaycastHit{};
  Name(hit, cb.m_collisionObject);
  hit.point = ToGlm(cb.m_hitPointWorld);
  btVector3 n = cb.m_hitNormalWorld;
  if (n.length2() > 0) n.normalize();
  hit.normal = ToGlm(n);
  hit.distance = cb.m_closestHitFraction * distance;
  FillTarget(hit);
  return true;
}

}  // namespace platform::bullet
