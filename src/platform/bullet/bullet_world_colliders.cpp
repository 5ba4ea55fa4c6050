// BulletWorld's colliders: the shape and pose of each pushed to its query-world object, and a
// solid collider on no body kept as a sleeping static object in the simulated world.
#include <string>

#include "platform/bullet/bullet_world_impl.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"

namespace platform {
using bullet::BulletShape;
using bullet::Finite;
using bullet::SetSurface;
using bullet::Size;
using bullet::ToBt;

namespace {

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

}  // namespace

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

}  // namespace platform
