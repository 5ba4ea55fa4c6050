// BulletWorld's public side: each call forwards to the Impl (bullet_world_impl.h lists where
// each part lives), and a query first brings the worlds up to date.
#include "platform/bullet/bullet_world.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>

#include "platform/bullet/bullet_world_impl.h"

namespace platform {
using bullet::ToBt;

namespace {

void* AllocThroughNew(size_t size) { return ::operator new(size); }
void FreeThroughDelete(void* p) { ::operator delete(p); }

}  // namespace

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>(*this)) {}

void BulletWorld::RouteAllocationsThroughNew() {
  // Bullet frees through whichever function is set at that moment, so a block taken before this
  // call would reach operator delete without having come from operator new.
  btAlignedAllocSetCustom(&AllocThroughNew, &FreeThroughDelete);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(glm::vec3 gravity) {
  // Stored first, since ApplyGravity reads it. Bodies outside the world are skipped because
  // AddToWorld applies the stored gravity when they enter.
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
  // The negated comparison also turns away NaN, which would pass a plain <= 0 test.
  if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) return;
  impl_->TakeMoved();
  // Sync runs only when something changed, but StepBodies runs every step: damping depends on the
  // step length and pending forces must be used up. It comes after Sync so that they meet the
  // current mass and kinematic state.
  if (impl_->Stale()) impl_->Sync(stepSeconds);
  impl_->StepBodies(stepSeconds);
  // One internal step of exactly the engine's step length (the default internal step is 1/60).
  impl_->sim.stepSimulation(stepSeconds, 1, stepSeconds);
  // While m_deferedcollide is set, Bullet's broadphase puts off pairing inserted objects until the
  // step's collision pass. That pass has now run, so insertions go back to finding their pairs at
  // once.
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
  // A step length of 0 makes ApplyDamping keep the damping of the last real step. With nothing
  // stale, a second query in a row skips Sync.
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
