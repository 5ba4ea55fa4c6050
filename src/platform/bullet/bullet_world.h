// BulletWorld: the physics world on Bullet, an engine system (app::WireEngine adds it; colliders
// made before it was added join when it attaches). It owns the simulated world and the query
// world and keeps them in step with the scene through the component index's notices and the
// transform feed: before each physics step, and at the first query after a change, it pushes
// only the colliders and bodies that moved, were resized, switched or re-parented; after a step
// it writes dynamic bodies back into their transforms. No Bullet header is visible from here,
// so the app includes this one freely.
#pragma once

#include <memory>

#include "platform/physics/physics_world.h"

namespace platform {

class BulletWorld final : public PhysicsWorld {
 public:
  BulletWorld();
  ~BulletWorld() override;

  /// Sends Bullet's own heap use through the global operator new, so a counting allocator sees
  /// it (benchmarks). Call before the first world is made.
  static void RouteAllocationsThroughNew();

  /// World gravity in units per second squared (default 0, -9.81, 0).
  void SetGravity(glm::vec3 gravity);
  int colliderCount() const;
  int bodyCount() const;
  /// Syncs that had something to push so far (a query with nothing changed makes none).
  int syncCount() const;

  // EngineSystem.
  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  void StepPhysics(float stepSeconds) override;

  // PhysicsWorld.
  void ColliderChanged(Collider& collider) override;
  void BodyChanged(Rigidbody& body) override;
  void Forget(Collider& collider) override;
  void Forget(Rigidbody& body) override;
  void SyncTransforms() override;
  int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                    int layerMask) override;
  int SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, std::span<RaycastHit> results,
                 float maxDistance, int layerMask) override;
  bool CheckSphere(glm::vec3 center, float radius, int layerMask) override;
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
               int layerMask) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
