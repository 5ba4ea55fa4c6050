// BulletWorld: the physics world on Bullet, an engine system. The app (or a test) adds it to
// the Engine before any collider exists: engine.AddSystem(std::make_unique<BulletWorld>()).
// It owns the simulated world and the query world, and keeps them in step with the scene:
// before each physics step it pushes every moved, resized, switched or re-parented collider
// and body; after it, it writes dynamic bodies back into their transforms. No Bullet header is
// visible from here, so the app includes this one freely.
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

  // EngineSystem: each frame phase begins with the world marked out of date for queries.
  void SampleInput() override;
  void StepPhysics(float stepSeconds) override;
  void Animate() override;
  void Render() override;

  // PhysicsWorld.
  void AddCollider(Collider& collider) override;
  void RemoveCollider(Collider& collider) override;
  void AddBody(Rigidbody& body) override;
  void RemoveBody(Rigidbody& body) override;
  void MarkDirty() override;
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
