// PhysicsWorld: what a physics backend offers the game, with no backend header in sight. The
// backend (platform/bullet) derives from it, is added to the Engine as a system, and becomes
// Current() until destroyed; colliders and bodies created while it exists register with it.
// Game code does not call it directly: it uses the components and the Physics queries.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/core/engine_system.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class Collider;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The newest live world, or nullptr when none exists (queries then find nothing).
  static PhysicsWorld* Current();

  std::string_view systemName() const override { return "Physics"; }
  int order() const override { return SystemOrder::kPhysics; }

  virtual void AddCollider(Collider& collider) = 0;
  virtual void RemoveCollider(Collider& collider) = 0;
  virtual void AddBody(Rigidbody& body) = 0;
  virtual void RemoveBody(Rigidbody& body) = 0;
  /// Something changed that a query must see: the next query brings the world up to date.
  virtual void MarkDirty() = 0;
  /// Brings the world up to date with every transform now.
  virtual void SyncTransforms() = 0;

  // Queries (see physics.h for what each one means).
  virtual int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                            int layerMask) = 0;
  virtual int SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                         std::span<RaycastHit> results, float maxDistance, int layerMask) = 0;
  virtual bool CheckSphere(glm::vec3 center, float radius, int layerMask) = 0;
  virtual bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                       int layerMask) = 0;

 protected:
  // The backend's hold on the components' private links.
  static void Bind(Collider& collider, PhysicsWorld* world, void* entry);
  static void* EntryOf(const Collider& collider);
  static void Bind(Rigidbody& body, PhysicsWorld* world, void* entry);
  static void* EntryOf(const Rigidbody& body);
  static Rigidbody::Pending& PendingOf(Rigidbody& body);
  /// Stores the velocities the simulation computed (not a write by game code).
  static void StoreSimulatedVelocity(Rigidbody& body, glm::vec3 velocity,
                                     glm::vec3 angularVelocity);

 private:
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace platform
