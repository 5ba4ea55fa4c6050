// The Bullet world and its sync with the scene. Two Bullet worlds live here: the simulated one
// (static colliders as sleeping collision objects, each Rigidbody as a body whose compound shape
// holds the solid colliders on it and below it) and the query world (one object per collider,
// see bullet_queries.h). The component index's notices enlist colliders and bodies and mark them
// out of date; the scene's transform feed names the ones that moved. Sync handles just those,
// before each step and at the first query after a change, making Bullet's objects on first use
// (an Added notice comes before a loaded component's fields are set). After a step, dynamic
// bodies are written back. One file of about 1,100 lines: the notices, the sync and the bodies
// share the entries' bookkeeping (pending slots, watcher lists, body members), which is easier
// to keep right in one place.
#include "platform/bullet/bullet_world.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bullet/bullet_convert.h"
#include "platform/bullet/bullet_queries.h"
#include "platform/bullet/bullet_shape.h"
#include "platform/bullet/object_pool.h"
#include "platform/bullet/shape_cache.h"
#include "platform/bullet/tree_rebalancer.h"
#include "platform/core/component_index.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_feed.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

namespace platform {
using bullet::BulletQueries;
using bullet::BulletShape;
using bullet::QueryTarget;
using bullet::ToBt;
using bullet::ToGlm;

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kFriction = 0.6f;
// Without rolling and spinning friction a sphere on the ground rolls and spins for ever.
constexpr float kRollingFriction = 0.1f;
constexpr float kSpinningFriction = 0.1f;
// Child placements inside a body closer than this are the same (rounding of the two paths):
// a distance in units, and 1 − |cos(half the angle)| (1e-6 is about 0.16 degrees).
constexpr float kChildOffsetTolerance = 1e-5f;
constexpr float kChildTurnTolerance = 1e-6f;
// A sync with at least this many colliders inserts the new ones in a scattered order: both
// broadphase trees then come out balanced, and each new object's pair search stays short.
constexpr size_t kScatterFrom = 64;
constexpr size_t kScatterStride = 7919;
// Never moved by Bullet: pending lists mark a removed entry's slot with this.
constexpr size_t kNoSlot = SIZE_MAX;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool Near(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kChildOffsetTolerance * kChildOffsetTolerance) {
    return false;
  }
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return 1.0f - std::abs(qa.dot(qb)) < kChildTurnTolerance;
}

// Per-step damping factor d for Bullet's v *= (1 - d)^dt that gives v /= (1 + drag × dt).
float DampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool Size(float v) { return std::isfinite(v) && v >= 0.0f; }

// Sizes authored in a file skip the setters' checks: say so once, then use what BulletShape
// makes of them (magnitudes, a tiny size for a non-number).
bool UsableSizes(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShapeKind::Box:
      return Size(s.size.x) && Size(s.size.y) && Size(s.size.z);
    case ColliderShapeKind::Sphere:
      return Size(s.radius);
    case ColliderShapeKind::Capsule:
      return Size(s.radius) && Size(s.height);
  }
  return false;
}

void* AllocThroughNew(size_t size) { return ::operator new(size); }
void FreeThroughDelete(void* p) { ::operator delete(p); }

void SetSurface(btCollisionObject& o) {
  o.setFriction(kFriction);
  o.setRollingFriction(kRollingFriction);
  o.setSpinningFriction(kSpinningFriction);
}

}  // namespace

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  size_t index = 0;  // in Impl::colliders
  QueryTarget target;
  ColliderEntry* nextOnTransform = nullptr;  // others watching the same transform
  size_t pendingSlot = kNoSlot;              // in Impl::pendingColliders while queued
  bool rebuild = true;                       // shape, trigger or switch to check, not just pose
  bool resolveBody = true;                   // the body above may have changed
  std::shared_ptr<btConvexShape> shape;      // shared with colliders of the same size
  ColliderShape authored;
  glm::vec3 scale{0.0f};
  BulletShape::Size size;
  btCollisionObject* queryObject = nullptr;  // from Impl::queryPool, made as it joins
  bool inQueryWorld = false;
  btCollisionObject* staticObject = nullptr;  // simulated when solid and not on a body
  bool staticInWorld = false;
  BodyEntry* body = nullptr;
  bool solid = false;        // enabled, active, not a trigger: takes part in collisions
  glm::vec3 position{0.0f};  // world centre of the shape, as last pushed
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool posed = false;
  bool warned = false;
  bool warnedSize = false;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  size_t index = 0;  // in Impl::bodies
  BodyEntry* nextOnTransform = nullptr;
  size_t pendingSlot = kNoSlot;  // in Impl::pendingBodies while queued
  btCompoundShape compound{true, 0};
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> members;   // attached colliders, solid or not
  std::vector<ColliderEntry*> children;  // the solid ones, in compound order
  bool inWorld = false;
  bool direct = false;  // collides its one child's shape, not the compound
  bool needsRebuild = true;
  bool childMoved = false;
  bool propsDirty = true;
  glm::vec3 position{0.0f};  // as last pushed or written back
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool posed = false;
  float mass = 1.0f;
  bool kinematic = false;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  float dampingStep = -1.0f;
  bool warnedMass = false;
  bool warnedDrag = false;
  uint64_t pulledAt = 0;  // the step that last wrote this body back
};

// The colliders and bodies on one transform, found when the feed names it.
struct Watchers {
  ColliderEntry* colliders = nullptr;
  BodyEntry* bodies = nullptr;
};

struct BulletWorld::Impl final : ComponentListener {
  explicit Impl(BulletWorld& world) : self(world) {
    sim.setGravity(ToBt(gravity));
    // Statics sleep and keep their boxes; only what moves is updated each step.
    sim.setForceUpdateAllAabbs(false);
  }
  ~Impl() override;

  void Attach(Engine& engine);
  void Detach();
  void OnComponentEvent(Component& component, ComponentEvent event) override;
  void OnColliderEvent(Collider& c, ComponentEvent event);
  void OnBodyEvent(Rigidbody& rb, ComponentEvent event);
  void Enlist(Collider& c);
  void Enlist(Rigidbody& rb);
  void Drop(Collider& c);
  void Drop(Rigidbody& rb);
  void Watch(Transform& t, ColliderEntry* e, BodyEntry* b);
  void Unwatch(const Transform& t, const ColliderEntry* e, const BodyEntry* b);
  void Queue(ColliderEntry& e, bool rebuild, bool resolveBody);
  void Queue(BodyEntry& b);
  /// Colliders on and below `t` look for their body again (one came or went).
  void ResolveBelow(const Transform& t);
  bool Stale() const { return !pendingColliders.empty() || !pendingBodies.empty(); }
  /// Brings Bullet up to date with what changed since the last sync; `dt` > 0 before a step.
  void Sync(float dt);
  /// Queues what the transform feed says moved; `afterPullBack` skips what the write-back moved.
  void TakeMoved(bool afterPullBack = false);
  void StepBodies(float dt);
  void ReleaseAll();

  void SyncCollider(ColliderEntry& e);
  BodyEntry* BodyAbove(const Transform& from) const;
  bool UpdateColliderPose(ColliderEntry& e, bool force, bool withinBody);
  void AddStatic(ColliderEntry& e);
  void InsertStatic(ColliderEntry& e);
  void AddToQueryWorld(ColliderEntry& e, bool scattered);
  /// Inserts the objects a scattered sync put aside, in a scattered order.
  void InsertScattered();
  static void InMemoryOrder(btCollisionObjectArray& objects);
  void RemoveStatic(ColliderEntry& e);
  void WakeTouching(const btCollisionObject& o);
  void SyncBody(BodyEntry& b, float dt);
  void Rebuild(BodyEntry& b);
  void UpdateChildPoses(BodyEntry& b);
  bool IsDirect(const BodyEntry& b) const;
  void ApplyProperties(BodyEntry& b, float dt);
  void ApplyDamping(BodyEntry& b, float dt);
  void ApplyGravity(BodyEntry& b);
  void ApplyPending(BodyEntry& b, float dt);
  btVector3 Inertia(BodyEntry& b, float mass);
  void AddToWorld(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);
  void Attach(ColliderEntry& e, BodyEntry* body);
  void PullBack();

  BulletWorld& self;
  Scene* scene = nullptr;  // while attached to an engine
  int feedReader = -1;
  uint64_t seenHierarchy = 0;
  std::unordered_map<const Transform*, Watchers> watchers;
  std::vector<ColliderEntry*> pendingColliders;  // null where an entry left while queued
  std::vector<BodyEntry*> pendingBodies;
  std::vector<ColliderEntry*> working;  // the pending colliders a sync is handling
  std::vector<BodyEntry*> workingBodies;
  std::vector<Transform*> movedTransforms;
  bool scattering = false;     // the current sync inserts new objects afterwards, scattered
  bool deferredPairs = false;  // the sim broadphase pairs new statics at the next step
  std::vector<ColliderEntry*> toQueryWorld;
  std::vector<ColliderEntry*> toSimWorld;
  int syncs = 0;
  uint64_t steps = 0;
  // Before the worlds, so they outlive them.
  bullet::ObjectPool staticPool;
  bullet::ObjectPool queryPool;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld sim{&dispatcher, &broadphase, &solver, &config};
  BulletQueries queries;
  bullet::TreeRebalancer simTree;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bullet::ShapeCache shapes;
  std::vector<std::shared_ptr<btConvexShape>> retired;  // replaced shapes, freed after a sync
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

BulletWorld::Impl::~Impl() { ReleaseAll(); }

void BulletWorld::Impl::ReleaseAll() {
  // Take everything out of both worlds before the objects go; leave the components unbound.
  for (auto& b : bodies) {
    if (b->inWorld) sim.removeRigidBody(b->body.get());
    BulletWorld::Bind(*b->rb, nullptr, nullptr);
  }
  for (auto& e : colliders) {
    if (e->staticInWorld) sim.removeCollisionObject(e->staticObject);
    if (e->staticObject) staticPool.Release(e->staticObject);
    if (e->inQueryWorld) queries.Remove(*e->queryObject);
    if (e->queryObject) queryPool.Release(e->queryObject);
    BulletWorld::Bind(*e->collider, nullptr, nullptr);
  }
  bodies.clear();  // before the colliders: the compounds point at their shapes
  colliders.clear();
  retired.clear();
  watchers.clear();
  pendingColliders.clear();
  pendingBodies.clear();
}

void BulletWorld::Impl::Attach(Engine& engine) {
  scene = &engine.scene();
  ComponentIndex& index = scene->componentIndex();
  index.Subscribe<Collider>(*this);
  index.Subscribe<Rigidbody>(*this);
  feedReader = scene->transformFeed().OpenReader();
  seenHierarchy = scene->hierarchyChangeCount();
  // Components made before the world was added join as if they had just been.
  for (Component* c : index.All<Rigidbody>()) {
    if (c->alive() && c->object().activeInHierarchy()) Enlist(static_cast<Rigidbody&>(*c));
  }
  for (Component* c : index.All<Collider>()) {
    if (c->alive() && c->object().activeInHierarchy()) Enlist(static_cast<Collider&>(*c));
  }
}

void BulletWorld::Impl::Detach() {
  if (!scene) return;
  scene->componentIndex().Unsubscribe(*this);
  scene->transformFeed().CloseReader(feedReader);
  feedReader = -1;
  ReleaseAll();
  scene = nullptr;
}

void BulletWorld::Impl::OnComponentEvent(Component& component, ComponentEvent event) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    OnColliderEvent(*c, event);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) {
    OnBodyEvent(*rb, event);
  }
}

void BulletWorld::Impl::OnColliderEvent(Collider& c, ComponentEvent event) {
  auto* e = static_cast<ColliderEntry*>(EntryOf(c));
  switch (event) {
    case ComponentEvent::Added:
      // Like OnCreate: a collider on an inactive object waits for its first activation.
      if (c.object().activeInHierarchy()) Enlist(c);
      break;
    case ComponentEvent::Activated:
      if (e) {
        Queue(*e, true, false);
      } else {
        Enlist(c);
      }
      break;
    case ComponentEvent::Removed:
      Drop(c);
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      if (e) Queue(*e, true, false);
      break;
  }
}

void BulletWorld::Impl::OnBodyEvent(Rigidbody& rb, ComponentEvent event) {
  auto* b = static_cast<BodyEntry*>(EntryOf(rb));
  switch (event) {
    case ComponentEvent::Added:
      if (rb.object().activeInHierarchy()) Enlist(rb);
      break;
    case ComponentEvent::Activated:
      if (b) {
        Queue(*b);
      } else {
        Enlist(rb);
      }
      break;
    case ComponentEvent::Removed:
      Drop(rb);
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      if (b) Queue(*b);
      break;
  }
}

void BulletWorld::Impl::Enlist(Collider& c) {
  if (EntryOf(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->index = colliders.size();
  e->target.collider = &c;
  ColliderEntry& ref = *e;
  Bind(c, &self, &ref);
  colliders.push_back(std::move(e));
  Watch(c.transform(), &ref, nullptr);
  Queue(ref, true, true);  // its Bullet objects are made then, with its fields set
}

void BulletWorld::Impl::Enlist(Rigidbody& rb) {
  if (EntryOf(rb)) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->index = bodies.size();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &b->compound);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(&rb);
  SetSurface(*b->body);
  BodyEntry& ref = *b;
  Bind(rb, &self, &ref);
  bodies.push_back(std::move(b));
  Watch(rb.transform(), nullptr, &ref);
  Queue(ref);
  ResolveBelow(rb.transform());
}

void BulletWorld::Impl::Drop(Collider& c) {
  auto* e = static_cast<ColliderEntry*>(EntryOf(c));
  if (!e) return;
  if (e->pendingSlot != kNoSlot) pendingColliders[e->pendingSlot] = nullptr;
  Unwatch(c.transform(), e, nullptr);
  if (e->inQueryWorld) queries.Remove(*e->queryObject);
  if (e->queryObject) queryPool.Release(e->queryObject);
  if (e->staticInWorld) RemoveStatic(*e);
  if (e->staticObject) staticPool.Release(e->staticObject);
  if (BodyEntry* body = e->body) {
    Attach(*e, nullptr);
    // The body's compound must not keep the shape that goes with this entry.
    if (std::find(body->children.begin(), body->children.end(), e) != body->children.end()) {
      Rebuild(*body);
    }
  }
  Bind(c, nullptr, nullptr);
  const size_t index = e->index;
  if (index + 1 != colliders.size()) {
    colliders[index] = std::move(colliders.back());
    colliders[index]->index = index;
  }
  colliders.pop_back();
}

void BulletWorld::Impl::Drop(Rigidbody& rb) {
  auto* b = static_cast<BodyEntry*>(EntryOf(rb));
  if (!b) return;
  if (b->pendingSlot != kNoSlot) pendingBodies[b->pendingSlot] = nullptr;
  Unwatch(rb.transform(), nullptr, b);
  if (b->inWorld) RemoveFromWorld(*b);
  for (ColliderEntry* e : b->members) {
    // Static from the next sync, or on a body further up.
    e->body = nullptr;
    e->target.body = nullptr;
    Queue(*e, true, true);
  }
  Bind(rb, nullptr, nullptr);
  const size_t index = b->index;
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
}

void BulletWorld::Impl::Watch(Transform& t, ColliderEntry* e, BodyEntry* b) {
  Watchers& w = watchers[&t];
  if (e) {
    e->nextOnTransform = w.colliders;
    w.colliders = e;
  }
  if (b) {
    b->nextOnTransform = w.bodies;
    w.bodies = b;
  }
  if (scene) scene->transformFeed().Watch(t, feedReader);
}

// The feed keeps watching a transform nobody here needs any more (unwatching walks its queue):
// what it hands over is looked up and skipped.
void BulletWorld::Impl::Unwatch(const Transform& t, const ColliderEntry* e, const BodyEntry* b) {
  auto it = watchers.find(&t);
  if (it == watchers.end()) return;
  Watchers& w = it->second;
  for (ColliderEntry** link = &w.colliders; *link; link = &(*link)->nextOnTransform) {
    if (*link == e) {
      *link = e->nextOnTransform;
      break;
    }
  }
  for (BodyEntry** link = &w.bodies; *link; link = &(*link)->nextOnTransform) {
    if (*link == b) {
      *link = b->nextOnTransform;
      break;
    }
  }
  if (!w.colliders && !w.bodies) watchers.erase(it);
}

void BulletWorld::Impl::Queue(ColliderEntry& e, bool rebuild, bool resolveBody) {
  e.rebuild = e.rebuild || rebuild;
  e.resolveBody = e.resolveBody || resolveBody;
  if (e.pendingSlot != kNoSlot) return;
  e.pendingSlot = pendingColliders.size();
  pendingColliders.push_back(&e);
}

void BulletWorld::Impl::Queue(BodyEntry& b) {
  if (b.pendingSlot != kNoSlot) return;
  b.pendingSlot = pendingBodies.size();
  pendingBodies.push_back(&b);
}

void BulletWorld::Impl::ResolveBelow(const Transform& t) {
  if (auto it = watchers.find(&t); it != watchers.end()) {
    for (ColliderEntry* e = it->second.colliders; e; e = e->nextOnTransform) Queue(*e, true, true);
  }
  for (int i = 0; i < t.childCount(); ++i) ResolveBelow(*t.GetChild(i));
}

void BulletWorld::Impl::TakeMoved(bool afterPullBack) {
  if (!scene) return;
  scene->transformFeed().Take(feedReader, movedTransforms);
  // A re-parented transform is always among the moved ones, and so is everything below it.
  const uint64_t hierarchy = scene->hierarchyChangeCount();
  const bool reparented = hierarchy != seenHierarchy;
  seenHierarchy = hierarchy;
  for (const Transform* t : movedTransforms) {
    auto it = watchers.find(t);
    if (it == watchers.end()) continue;
    // What the write-back just moved is in Bullet already.
    for (ColliderEntry* e = it->second.colliders; e; e = e->nextOnTransform) {
      if (!(afterPullBack && e->body && e->body->pulledAt == steps)) Queue(*e, false, reparented);
    }
    for (BodyEntry* b = it->second.bodies; b; b = b->nextOnTransform) {
      if (!(afterPullBack && b->pulledAt == steps)) Queue(*b);
    }
  }
  movedTransforms.clear();
}

void BulletWorld::Impl::Sync(float dt) {
  ++syncs;
  // Colliders first: they tell their bodies what to rebuild.
  working.swap(pendingColliders);
  for (ColliderEntry* e : working) {
    if (e) e->pendingSlot = kNoSlot;
  }
  // A level's colliders come in track order; inserted in that order, both trees would become
  // lists. A large run is prepared in order (its entries lie together in memory) and inserted
  // afterwards in a scattered order.
  scattering = working.size() >= kScatterFrom;
  for (ColliderEntry* e : working) {
    if (e) SyncCollider(*e);
  }
  if (scattering) InsertScattered();
  scattering = false;
  working.clear();
  workingBodies.swap(pendingBodies);
  for (BodyEntry* b : workingBodies) {
    if (b) b->pendingSlot = kNoSlot;
  }
  for (BodyEntry* b : workingBodies) {
    if (b) SyncBody(*b, dt);
  }
  workingBodies.clear();
  queries.Rebalance();
  // Before the step: Bullet's pair search walks this tree for every new or moving object.
  simTree.Rebalance(broadphase, sim.getCollisionObjectArray());
  retired.clear();
}

template <class F>
void VisitScattered(size_t n, F&& visit) {
  if (n == 0) return;
  size_t stride = kScatterStride;
  while (std::gcd(stride, n) != 1) ++stride;  // visits each one once
  for (size_t k = 0; k < n; ++k) visit(k * stride % n);
}

void BulletWorld::Impl::InsertScattered() {
  // A large run of moves alone puts nothing aside.
  if (toQueryWorld.empty() && toSimWorld.empty()) return;
  VisitScattered(toQueryWorld.size(), [&](size_t i) { AddToQueryWorld(*toQueryWorld[i], true); });
  if (!toSimWorld.empty()) {
    // Their pair search waits for the next step, which does it tree against tree instead of
    // once for each of them; pairs of objects moved later are found as they move, as usual.
    broadphase.m_deferedcollide = true;
    deferredPairs = true;
  }
  VisitScattered(toSimWorld.size(), [&](size_t i) { InsertStatic(*toSimWorld[i]); });
  if (!toSimWorld.empty()) InMemoryOrder(sim.getCollisionObjectArray());
  toQueryWorld.clear();
  toSimWorld.clear();
}

// Bullet walks its object list several times a step (boxes, islands, kinematic state); in the
// scattered order of insertion each visit misses the cache. Between steps the list's order is
// free (islands are numbered afresh each step), so it is put back in memory order.
void BulletWorld::Impl::InMemoryOrder(btCollisionObjectArray& objects) {
  const int n = objects.size();
  if (n < 2) return;
  objects.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
    return std::less<const btCollisionObject*>()(a, b);
  });
  for (int i = 0; i < n; ++i) objects[i]->setWorldArrayIndex(i);
}

void BulletWorld::Impl::StepBodies(float dt) {
  for (auto& b : bodies) {
    ApplyDamping(*b, dt);
    ApplyPending(*b, dt);
  }
}

void BulletWorld::Impl::Attach(ColliderEntry& e, BodyEntry* body) {
  if (e.body == body) return;
  if (e.body) {
    auto& m = e.body->members;
    m.erase(std::find(m.begin(), m.end(), &e));
    e.body->needsRebuild = true;
    Queue(*e.body);
  }
  e.body = body;
  if (body) {
    body->members.push_back(&e);
    body->needsRebuild = true;
    Queue(*body);
  }
}

// What Collider::attachedRigidbody finds, from the bodies watched here: a Rigidbody above an
// active collider is on an active object, so it has an entry (the one made first on its object).
BodyEntry* BulletWorld::Impl::BodyAbove(const Transform& from) const {
  for (const Transform* t = &from; t; t = t->parent()) {
    auto it = watchers.find(t);
    if (it == watchers.end()) continue;
    BodyEntry* first = nullptr;
    for (BodyEntry* b = it->second.bodies; b; b = b->nextOnTransform) first = b;
    if (first) return first;
  }
  return nullptr;
}

void BulletWorld::Impl::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  if (e.resolveBody) {
    e.resolveBody = false;
    BodyEntry* body = bodies.empty() ? nullptr : BodyAbove(c.transform());
    e.target.body = body ? body->rb : nullptr;
    if (body != e.body) e.rebuild = true;
    Attach(e, body);
  }
  const glm::vec3 scale = c.transform().lossyScale();
  if (!e.rebuild && e.posed && scale == e.scale) {
    UpdateColliderPose(e, false, true);  // moved, nothing else
    return;
  }
  e.rebuild = false;

  bool reshaped = false;
  const ColliderShape authored = c.shape();
  if (!e.shape || authored != e.authored || scale != e.scale) {
    if (!e.warnedSize && !UsableSizes(authored)) {
      Log::Warning("Physics: the collider on '" + c.name() +
                   "' has a size below 0 or not a number; its magnitude, or a tiny size, is used");
      e.warnedSize = true;
    }
    e.authored = authored;
    e.scale = scale;
    const BulletShape::Size size = BulletShape::Scale(authored, scale);
    if (!e.shape || size != e.size) {
      e.size = size;
      if (e.shape) retired.push_back(std::move(e.shape));
      e.shape = shapes.Get(size);
      if (e.queryObject) e.queryObject->setCollisionShape(e.shape.get());
      if (e.staticObject) {
        // Out and back in, so no cached contact refers to the old shape.
        if (e.staticInWorld) RemoveStatic(e);
        e.staticObject->setCollisionShape(e.shape.get());
        if (e.staticInWorld) AddStatic(e);
      }
      if (e.body) {
        e.body->needsRebuild = true;
        Queue(*e.body);
      }
      reshaped = true;
    }
  }
  if (!UpdateColliderPose(e, reshaped, true) && !e.posed) return;  // no usable place yet

  const bool solid = c.isActiveAndEnabled() && !c.isTrigger();
  if (solid != e.solid) {
    e.solid = solid;
    if (e.body) {
      e.body->needsRebuild = true;
      Queue(*e.body);
    }
  }
  const bool wantStatic = solid && !e.body;
  if (wantStatic != e.staticInWorld) {
    if (wantStatic) {
      AddStatic(e);
    } else {
      RemoveStatic(e);
    }
    e.staticInWorld = wantStatic;
  }
}

void BulletWorld::Impl::AddStatic(ColliderEntry& e) {
  if (scattering) {
    toSimWorld.push_back(&e);
    return;
  }
  InsertStatic(e);
  simTree.NoteChange();
}

// Objects are made as they join, so a scattered run lies in memory in the order it went in.
void BulletWorld::Impl::AddToQueryWorld(ColliderEntry& e, bool scattered) {
  if (!e.queryObject) {
    e.queryObject = queryPool.Acquire();
    e.queryObject->setUserPointer(&e.target);
  }
  e.queryObject->setCollisionShape(e.shape.get());
  e.queryObject->setWorldTransform(ToBt(e.position, e.rotation));
  queries.Add(*e.queryObject, scattered);
}

void BulletWorld::Impl::InsertStatic(ColliderEntry& e) {
  if (!e.staticObject) {
    e.staticObject = staticPool.Acquire();
    e.staticObject->setUserPointer(e.collider);
    SetSurface(*e.staticObject);
  }
  e.staticObject->setCollisionShape(e.shape.get());
  e.staticObject->setWorldTransform(ToBt(e.position, e.rotation));
  // Static objects need no pairs among themselves.
  sim.addCollisionObject(e.staticObject, btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  // Asleep, as Bullet puts a mass-0 body: its box is not updated every step (a move here
  // updates it), and a pair of it with a sleeping body is skipped.
  e.staticObject->forceActivationState(ISLAND_SLEEPING);
}

void BulletWorld::Impl::RemoveStatic(ColliderEntry& e) {
  WakeTouching(*e.staticObject);
  sim.removeCollisionObject(e.staticObject);
  simTree.NoteChange();
}

// Bullet leaves a sleeping body where it is when what it rests on goes away or moves: wake
// every body in contact with `o` first. Walks the contact manifolds; allocates nothing.
void BulletWorld::Impl::WakeTouching(const btCollisionObject& o) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getBody0() == &o) m->getBody1()->activate();
    if (m->getBody1() == &o) m->getBody0()->activate();
  }
}

// Pushes the collider's world pose to the query world (and to its static object) when it moved;
// returns whether it did. `withinBody`: the move may change where it sits inside its body.
bool BulletWorld::Impl::UpdateColliderPose(ColliderEntry& e, bool force, bool withinBody) {
  const Transform& t = e.collider->transform();
  const glm::vec3 p = t.TransformPoint(e.collider->center());
  const glm::quat r = t.rotation();
  if (!Finite(p) || !Finite(r)) {
    if (!e.warned) {
      Log::Warning("Physics: the collider on '" + e.collider->name() +
                   "' has a position or rotation that is not a number; it keeps its last place");
      e.warned = true;
    }
    return false;
  }
  if (e.posed && !force && p == e.position && r == e.rotation) return false;
  e.position = p;
  e.rotation = r;
  e.posed = true;
  const btTransform pose = ToBt(p, r);
  if (!e.inQueryWorld) {
    if (scattering) {
      toQueryWorld.push_back(&e);
    } else {
      AddToQueryWorld(e, false);
    }
    e.inQueryWorld = true;
  } else {
    e.queryObject->setWorldTransform(pose);
    queries.Update(*e.queryObject);
  }
  if (e.staticObject) {
    if (e.staticInWorld) WakeTouching(*e.staticObject);
    e.staticObject->setWorldTransform(pose);
    if (e.staticInWorld) sim.updateSingleAabb(e.staticObject);
  }
  if (e.body && withinBody) {
    e.body->childMoved = true;
    Queue(*e.body);
  }
  return true;
}

void BulletWorld::Impl::SyncBody(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const glm::quat r = t.rotation();
  const bool moved = !b.posed || p != b.position || r != b.rotation;
  if (moved && Finite(p) && Finite(r)) {
    const btTransform pose = ToBt(p, r);
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous place so Bullet works out its velocity from the move;
    // a dynamic one moved by game code is placed there outright.
    if (!b.kinematic || !b.posed) b.body->setInterpolationWorldTransform(pose);
    if (!b.kinematic) b.body->activate(true);
    if (b.inWorld) sim.updateSingleAabb(b.body.get());
    b.position = p;
    b.rotation = r;
    b.posed = true;
  }
  if (b.needsRebuild) {
    Rebuild(b);
  } else if (moved || b.childMoved) {
    UpdateChildPoses(b);
  }
  b.childMoved = false;
  ApplyProperties(b, dt);

  const bool active = rb.isActiveAndEnabled() && b.posed;
  if (active && !b.inWorld) {
    // A move made while out of the world is a placement, not a motion to push things with.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    AddToWorld(b);
  }
  if (!active && b.inWorld) RemoveFromWorld(b);
}

void BulletWorld::Impl::Rebuild(BodyEntry& b) {
  const bool wasIn = b.inWorld;
  if (wasIn) RemoveFromWorld(b);
  while (b.compound.getNumChildShapes() > 0) {
    b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  }
  b.children.clear();
  const btTransform toBody = ToBt(b.position, b.rotation).inverse();
  for (ColliderEntry* e : b.members) {
    if (!e->solid || !e->shape || !e->posed) continue;
    b.compound.addChildShape(toBody * ToBt(e->position, e->rotation), e->shape.get());
    b.children.push_back(e);
  }
  // One collider where the body is: Bullet collides its shape directly, as it would a body made
  // by hand (a compound costs a child dispatch and a heap-made manifold list per contact).
  b.direct = IsDirect(b);
  b.body->setCollisionShape(b.direct ? static_cast<btCollisionShape*>(b.children[0]->shape.get())
                                     : &b.compound);
  b.needsRebuild = false;
  b.propsDirty = true;  // mass spread and inertia follow the shapes
  if (wasIn) AddToWorld(b);
}

bool BulletWorld::Impl::IsDirect(const BodyEntry& b) const {
  return b.children.size() == 1 &&
         Near(b.compound.getChildTransform(0), btTransform::getIdentity());
}

void BulletWorld::Impl::UpdateChildPoses(BodyEntry& b) {
  const btTransform toBody = ToBt(b.position, b.rotation).inverse();
  bool changed = false;
  for (size_t i = 0; i < b.children.size(); ++i) {
    const ColliderEntry& e = *b.children[i];
    const btTransform local = toBody * ToBt(e.position, e.rotation);
    const int index = static_cast<int>(i);
    if (Near(local, b.compound.getChildTransform(index))) continue;
    b.compound.updateChildTransform(index, local, false);
    changed = true;
  }
  if (!changed) return;
  b.compound.recalculateLocalAabb();
  if (IsDirect(b) != b.direct)
    Rebuild(b);  // the one collider moved off the body's centre or onto it
}

btVector3 BulletWorld::Impl::Inertia(BodyEntry& b, float mass) {
  btVector3 inertia(0, 0, 0);
  if (b.children.empty()) {
    // A body with no solid collider still turns under torque: treat it as a unit cube.
    inertia.setValue(mass / 6.0f, mass / 6.0f, mass / 6.0f);
  } else if (b.direct) {
    b.children[0]->shape->calculateLocalInertia(mass, inertia);
  } else {
    b.compound.calculateLocalInertia(mass, inertia);
  }
  return inertia;
}

void BulletWorld::Impl::ApplyProperties(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.rb;
  float mass = rb.mass();
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    if (!b.warnedMass) {
      Log::Warning("Physics: the Rigidbody on '" + rb.name() + "' has mass " +
                   std::to_string(mass) + "; a mass must be above 0, so a tiny one is used");
      b.warnedMass = true;
    }
    mass = kMinMass;
  }
  const bool kinematic = rb.isKinematic();
  if (b.propsDirty || kinematic != b.kinematic || mass != b.mass) {
    const bool wasIn = b.inWorld;
    if (wasIn) RemoveFromWorld(b);
    btRigidBody& body = *b.body;
    const bool becameDynamic = b.kinematic && !kinematic;
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, Inertia(b, mass));
      if (becameDynamic) {
        // Start from the velocities the component holds (set by game code, or zero).
        body.setLinearVelocity(ToBt(rb.velocity()));
        body.setAngularVelocity(ToBt(rb.angularVelocity()));
      }
    }
    if (kinematic != b.kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
    body.updateInertiaTensor();
    b.mass = mass;
    b.kinematic = kinematic;
    b.propsDirty = false;
    if (wasIn) AddToWorld(b);
  }
  const bool hasGravity = (b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0;
  if (b.inWorld && rb.useGravity() != hasGravity) ApplyGravity(b);
  if (!b.warnedDrag && !(Size(rb.drag()) && Size(rb.angularDrag()))) {
    Log::Warning("Physics: the Rigidbody on '" + rb.name() +
                 "' has a drag below 0 or not a number; no drag is used instead");
    b.warnedDrag = true;
  }
  ApplyDamping(b, dt);
}

// Bullet's damping is per step: it follows the drags and the step length.
void BulletWorld::Impl::ApplyDamping(BodyEntry& b, float dt) {
  const Rigidbody& rb = *b.rb;
  if (dt > 0.0f &&
      (rb.drag() != b.drag || rb.angularDrag() != b.angularDrag || dt != b.dampingStep)) {
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    b.dampingStep = dt;
    b.body->setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
  }
}

void BulletWorld::Impl::ApplyGravity(BodyEntry& b) {
  btRigidBody& body = *b.body;
  if (b.rb->useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void BulletWorld::Impl::AddToWorld(BodyEntry& b) {
  btRigidBody& body = *b.body;
  sim.addRigidBody(&body);
  simTree.NoteChange();
  if (b.kinematic) {
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  ApplyGravity(b);
  b.inWorld = true;
}

void BulletWorld::Impl::RemoveFromWorld(BodyEntry& b) {
  WakeTouching(*b.body);
  sim.removeRigidBody(b.body.get());
  simTree.NoteChange();
  b.inWorld = false;
}

void BulletWorld::Impl::ApplyPending(BodyEntry& b, float dt) {
  Rigidbody::Pending& p = PendingOf(*b.rb);
  if (b.inWorld && !b.kinematic) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rb;
    bool wake = p.velocityWritten || p.angularVelocityWritten;
    if (p.velocityWritten) body.setLinearVelocity(ToBt(rb.velocity()));
    if (p.angularVelocityWritten) body.setAngularVelocity(ToBt(rb.angularVelocity()));
    const glm::vec3 force = p.force + p.acceleration * b.mass;
    const glm::vec3 impulse = p.impulse + p.velocityChange * b.mass;
    if (force != glm::vec3(0.0f)) body.applyCentralForce(ToBt(force));
    if (impulse != glm::vec3(0.0f)) body.applyCentralImpulse(ToBt(impulse));
    if (p.torque != glm::vec3(0.0f)) body.applyTorque(ToBt(p.torque));
    if (p.torqueImpulse != glm::vec3(0.0f)) body.applyTorqueImpulse(ToBt(p.torqueImpulse));
    const glm::vec3 spin = p.angularVelocityChange + p.angularAcceleration * dt;
    if (spin != glm::vec3(0.0f)) body.setAngularVelocity(body.getAngularVelocity() + ToBt(spin));
    wake = wake || force != glm::vec3(0.0f) || impulse != glm::vec3(0.0f) ||
           p.torque != glm::vec3(0.0f) || p.torqueImpulse != glm::vec3(0.0f) ||
           spin != glm::vec3(0.0f);
    if (wake) body.activate(true);
  }
  p = Rigidbody::Pending{};  // forces act for one step; on kinematic or inactive bodies, never
}

void BulletWorld::Impl::PullBack() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const btRigidBody& body = *b.body;
    StoreSimulatedVelocity(*b.rb, ToGlm(body.getLinearVelocity()),
                           ToGlm(body.getAngularVelocity()));
    const btTransform& w = body.getWorldTransform();
    const glm::vec3 p = ToGlm(w.getOrigin());
    const glm::quat r = ToGlm(w.getRotation());
    if (p == b.position && r == b.rotation) continue;
    b.pulledAt = steps;
    Transform& t = b.rb->transform();
    t.SetPosition(p);
    t.SetRotation(r);
    // Keep what the transform reads back, so the next sync sees no move by game code.
    b.position = t.position();
    b.rotation = t.rotation();
    // The colliders moved with the body, not within it: only the query world needs them.
    for (ColliderEntry* e : b.members) UpdateColliderPose(*e, false, false);
  }
}

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>(*this)) {}

void BulletWorld::RouteAllocationsThroughNew() {
  btAlignedAllocSetCustom(&AllocThroughNew, &FreeThroughDelete);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(glm::vec3 gravity) {
  impl_->gravity = gravity;
  impl_->sim.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->ApplyGravity(*b);
  }
}

int BulletWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int BulletWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int BulletWorld::syncCount() const { return impl_->syncs; }

void BulletWorld::OnAttach(Engine& engine) {
  PhysicsWorld::OnAttach(engine);
  impl_->Attach(engine);
}

void BulletWorld::OnDetach() {
  impl_->Detach();
  PhysicsWorld::OnDetach();
}

void BulletWorld::StepPhysics(float stepSeconds) {
  if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) return;
  impl_->TakeMoved();
  if (impl_->Stale()) impl_->Sync(stepSeconds);
  impl_->StepBodies(stepSeconds);
  // One internal step of exactly the engine's step length (the default internal step is 1/60).
  impl_->sim.stepSimulation(stepSeconds, 1, stepSeconds);
  if (impl_->deferredPairs) {
    impl_->broadphase.m_deferedcollide = false;
    impl_->deferredPairs = false;
  }
  ++impl_->steps;
  impl_->PullBack();
  impl_->TakeMoved(true);
}

void BulletWorld::ColliderChanged(Collider& collider) {
  if (auto* e = static_cast<ColliderEntry*>(EntryOf(collider))) impl_->Queue(*e, true, false);
}

void BulletWorld::BodyChanged(Rigidbody& body) {
  if (auto* b = static_cast<BodyEntry*>(EntryOf(body))) impl_->Queue(*b);
}

void BulletWorld::Forget(Collider& collider) { impl_->Drop(collider); }
void BulletWorld::Forget(Rigidbody& body) { impl_->Drop(body); }

void BulletWorld::SyncTransforms() {
  impl_->TakeMoved();
  if (impl_->Stale()) impl_->Sync(0.0f);
}

int BulletWorld::OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                               int layerMask) {
  SyncTransforms();
  return impl_->queries.OverlapSphere(center, radius, results, layerMask);
}

int BulletWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                            std::span<RaycastHit> results, float maxDistance, int layerMask) {
  SyncTransforms();
  return impl_->queries.SphereCast(origin, radius, direction, results, maxDistance, layerMask);
}

bool BulletWorld::CheckSphere(glm::vec3 center, float radius, int layerMask) {
  SyncTransforms();
  return impl_->queries.CheckSphere(center, radius, layerMask);
}

bool BulletWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                          int layerMask) {
  SyncTransforms();
  return impl_->queries.Raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace platform
