// The inside of BulletWorld, shared by its sources: the entries that tie a Collider or Rigidbody
// to its Bullet objects, and the Impl that owns both Bullet worlds. Two worlds live here: the
// simulated one (static colliders as sleeping collision objects, each Rigidbody as a body whose
// compound shape holds the solid colliders on it and below it) and the query world (one object
// per collider, see bullet_queries.h). The component index's notices enlist colliders and bodies
// and mark them out of date; the scene's transform feed names the ones that moved. Sync handles
// just those, before each step and at the first query after a change, making Bullet's objects on
// first use (an Added notice comes before a loaded component's fields are set). After a step,
// dynamic bodies are written back. Where each part lives:
//   bullet_world.cpp              the public BulletWorld, forwarding here
//   bullet_world_notices.cpp      notices, enlisting and dropping, transform watchers
//   bullet_world_sync.cpp         the feed, the sync pass and its scattered insertion
//   bullet_world_colliders.cpp    collider shapes and poses, statics, the query world
//   bullet_world_bodies.cpp       bodies: members, compounds, joining the simulated world
//   bullet_world_body_props.cpp   mass, kinematic flag, damping, gravity, pending forces
//   bullet_world_pull_back.cpp    writing dynamic bodies back after a step
// Private to platform/bullet.
#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/bullet/bullet_convert.h"
#include "platform/bullet/bullet_queries.h"
#include "platform/bullet/bullet_shape.h"
#include "platform/bullet/bullet_world.h"
#include "platform/bullet/object_pool.h"
#include "platform/bullet/shape_cache.h"
#include "platform/bullet/tree_rebalancer.h"
#include "platform/core/component_index.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class Scene;
class Transform;

namespace bullet {

// Never moved by Bullet: pending lists mark a removed entry's slot with this.
inline constexpr size_t kNoSlot = SIZE_MAX;
inline constexpr float kFriction = 0.6f;
// Without rolling and spinning friction a sphere on the ground rolls and spins for ever.
inline constexpr float kRollingFriction = 0.1f;
inline constexpr float kSpinningFriction = 0.1f;

inline bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(glm::quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline bool Size(float v) { return std::isfinite(v) && v >= 0.0f; }

inline void SetSurface(btCollisionObject& o) {
  o.setFriction(kFriction);
  o.setRollingFriction(kRollingFriction);
  o.setSpinningFriction(kSpinningFriction);
}

}  // namespace bullet

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  size_t index = 0;  // in Impl::colliders
  bullet::QueryTarget target;
  ColliderEntry* nextOnTransform = nullptr;  // others watching the same transform
  size_t pendingSlot = bullet::kNoSlot;      // in Impl::pendingColliders while queued
  bool rebuild = true;                       // shape, trigger or switch to check, not just pose
  bool resolveBody = true;                   // the body above may have changed
  std::shared_ptr<btConvexShape> shape;      // shared with colliders of the same size
  ColliderShape authored;
  glm::vec3 scale{0.0f};
  bullet::BulletShape::Size size;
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
  size_t pendingSlot = bullet::kNoSlot;  // in Impl::pendingBodies while queued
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
    sim.setGravity(bullet::ToBt(gravity));
    // Statics sleep and keep their boxes; only what moves is updated each step.
    sim.setForceUpdateAllAabbs(false);
  }
  ~Impl() override;

  // Below, inline: marks an entry out of date for the next sync.
  void Queue(ColliderEntry& e, bool rebuild, bool resolveBody);
  void Queue(BodyEntry& b);

  // bullet_world_notices.cpp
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
  /// Colliders on and below `t` look for their body again (one came or went).
  void ResolveBelow(const Transform& t);
  void ReleaseAll();

  // bullet_world_sync.cpp
  bool Stale() const { return !pendingColliders.empty() || !pendingBodies.empty(); }
  /// Brings Bullet up to date with what changed since the last sync; `dt` > 0 before a step.
  void Sync(float dt);
  /// Queues what the transform feed says moved; `afterPullBack` skips what the write-back moved.
  void TakeMoved(bool afterPullBack = false);
  /// Inserts the objects a scattered sync put aside, in a scattered order.
  void InsertScattered();
  static void InMemoryOrder(btCollisionObjectArray& objects);

  // bullet_world_colliders.cpp
  void SyncCollider(ColliderEntry& e);
  BodyEntry* BodyAbove(const Transform& from) const;
  bool UpdateColliderPose(ColliderEntry& e, bool force, bool withinBody);
  void AddStatic(ColliderEntry& e);
  void InsertStatic(ColliderEntry& e);
  void AddToQueryWorld(ColliderEntry& e, bool scattered);
  void RemoveStatic(ColliderEntry& e);
  void WakeTouching(const btCollisionObject& o);

  // bullet_world_bodies.cpp
  void Attach(ColliderEntry& e, BodyEntry* body);
  void SyncBody(BodyEntry& b, float dt);
  void Rebuild(BodyEntry& b);
  void UpdateChildPoses(BodyEntry& b);
  bool IsDirect(const BodyEntry& b) const;
  void AddToWorld(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);

  // bullet_world_body_props.cpp
  void StepBodies(float dt);
  void ApplyProperties(BodyEntry& b, float dt);
  void ApplyDamping(BodyEntry& b, float dt);
  void ApplyGravity(BodyEntry& b);
  void ApplyPending(BodyEntry& b, float dt);
  btVector3 Inertia(BodyEntry& b, float mass);

  // bullet_world_pull_back.cpp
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
  bullet::BulletQueries queries;
  bullet::TreeRebalancer simTree;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bullet::ShapeCache shapes;
  std::vector<std::shared_ptr<btConvexShape>> retired;  // replaced shapes, freed after a sync
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

// Called for every moved transform and every changed entry: here, so each source inlines them.
inline void BulletWorld::Impl::Queue(ColliderEntry& e, bool rebuild, bool resolveBody) {
  e.rebuild = e.rebuild || rebuild;
  e.resolveBody = e.resolveBody || resolveBody;
  if (e.pendingSlot != bullet::kNoSlot) return;
  e.pendingSlot = pendingColliders.size();
  pendingColliders.push_back(&e);
}

inline void BulletWorld::Impl::Queue(BodyEntry& b) {
  if (b.pendingSlot != bullet::kNoSlot) return;
  b.pendingSlot = pendingBodies.size();
  pendingBodies.push_back(&b);
}

}  // namespace platform
