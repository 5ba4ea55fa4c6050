#include "platform/physics/physics_world.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {
// The last engine asked about and its world. Any world attaching or going clears it, so an
// engine made where an old one was is looked up afresh.
const Engine* gCachedEngine = nullptr;
PhysicsWorld* gCachedWorld = nullptr;

void ClearCache() {
  gCachedEngine = nullptr;
  gCachedWorld = nullptr;
}
}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
  if (gCachedWorld == this) ClearCache();
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  const Engine& engine = Engine::Current();
  if (&engine != gCachedEngine) {
    gCachedWorld = engine.GetSystem<PhysicsWorld>();
    gCachedEngine = &engine;
  }
  return gCachedWorld;
}

void PhysicsWorld::OnAttach(Engine& engine) {
  (void)engine;
  ClearCache();
}

void PhysicsWorld::OnDetach() { ClearCache(); }

void PhysicsWorld::Bind(Collider& collider, PhysicsWorld* world, void* entry) {
  collider.world_ = world;
  collider.entry_ = entry;
}

void* PhysicsWorld::EntryOf(const Collider& collider) { return collider.entry_; }

void PhysicsWorld::Bind(Rigidbody& body, PhysicsWorld* world, void* entry) {
  body.world_ = world;
  body.entry_ = entry;
}

void* PhysicsWorld::EntryOf(const Rigidbody& body) { return body.entry_; }

Rigidbody::Pending& PhysicsWorld::PendingOf(Rigidbody& body) { return body.pending_; }

void PhysicsWorld::StoreSimulatedVelocity(Rigidbody& body, glm::vec3 velocity,
                                          glm::vec3 angularVelocity) {
  body.velocity_ = velocity;
  body.angularVelocity_ = angularVelocity;
}

}  // namespace platform
