// BulletWorld's bodies: which colliders each one carries, the compound (or single shape) made of
// its solid ones, its pose pushed from the transform, and its place in the simulated world.
#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_world_impl.h"
#include "platform/core/transform.h"

namespace platform {
using bullet::Finite;
using bullet::ToBt;

namespace {

// Child placements inside a body closer than this are the same (rounding of the two paths):
// a distance in units, and 1 − |cos(half the angle)| (1e-6 is about 0.16 degrees).
constexpr float kChildOffsetTolerance = 1e-5f;
constexpr float kChildTurnTolerance = 1e-6f;

bool Near(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kChildOffsetTolerance * kChildOffsetTolerance) {
    return false;
  }
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return 1.0f - std::abs(qa.dot(qb)) < kChildTurnTolerance;
}

}  // namespace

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

}  // namespace platform
