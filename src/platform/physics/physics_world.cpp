#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"

namespace platform {
namespace {
PhysicsWorld* gCurrent = nullptr;
}

PhysicsWorld::PhysicsWorld() : previous_(gCurrent) { gCurrent = this; }

PhysicsWorld::~PhysicsWorld() {
  // Unlink from the chain of live worlds wherever this one stands in it, so a world that ends
  // before a newer one is never handed back as current.
  for (PhysicsWorld** link = &gCurrent; *link; link = &(*link)->previous_) {
    if (*link == this) {
      *link = previous_;
      break;
    }
  }
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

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
