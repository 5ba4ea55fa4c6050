// The query front: forwards to the current physics world, or finds nothing without one.
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace platform {

int Physics::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                   int layerMask) {
  // Looked up on each call, not kept, so queries follow a change of current engine.
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world the count is 0 and results is left unwritten, so callers must read only the
  // returned number of entries.
  return world ? world->OverlapSphere(center, radius, results, layerMask) : 0;
}

int Physics::SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // As with the overlap query, no world means a count of 0 and untouched results.
  return world ? world->SphereCast(origin, radius, direction, results, maxDistance, layerMask) : 0;
}

bool Physics::CheckSphere(glm::vec3 center, float radius, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->CheckSphere(center, radius, layerMask);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world this returns false before hit is touched, so hit keeps whatever the caller put
  // there.
  return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
  // With no world there is nothing to bring up to date, and the call does nothing.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace platform
