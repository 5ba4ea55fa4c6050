// PhysicsWorld: what a physics backend offers the game, with no backend header in sight. The
// backend (platform/bullet) derives from it and is added to the Engine as a system; it finds
// colliders and bodies through the scene's component index and its notices. Game code does not
// call it directly: it uses the components and the Physics queries, which find the world
// through the current engine.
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

  /// The world of the current engine, or nullptr when there is no engine or it has no physics
  /// system (queries then find nothing). Cached per engine; O(1).
  static PhysicsWorld* Current();

  std::string_view systemName() const override { return "Physics"; }
  int order() const override { return SystemOrder::kPhysics; }
  /// Derived worlds call these first from their own OnAttach / OnDetach.
  void OnAttach(Engine& engine) override;
  void OnDetach() override;

  /// A collider's size, centre or trigger flag changed: the next query or step rebuilds it.
  virtual void ColliderChanged(Collider& collider) = 0;
  /// A body's mass, drag, gravity or kinematic flag changed.
  virtual void BodyChanged(Rigidbody& body) = 0;
  /// The component's memory goes while the world still holds it (a scene torn down with its
  /// engine sends no Removed notice): the world lets go of it.
  virtual void Forget(Collider& collider) = 0;
  virtual void Forget(Rigidbody& body) = 0;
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
};

}  // namespace platform
