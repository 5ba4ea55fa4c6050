// A test engine with the Bullet world added, and quick makers for collider objects.
#pragma once

#include <glm/glm.hpp>

#include "platform/bullet/bullet_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace testing_support {

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture();

  platform::SceneObject& MakeSphere(glm::vec3 position, float radius, int layer = 0);
  platform::SceneObject& MakeBox(glm::vec3 position, glm::vec3 size, int layer = 0);
  /// A static 100 × 1 × 100 box whose top face is at y = 0.
  platform::SceneObject& MakeGround();
  /// One physics step of the world alone, outside the frame loop.
  void Step(float seconds = 0.02f) { world->StepPhysics(seconds); }
  /// Steps the world for `seconds` of game time in 0.02 s steps.
  void Simulate(float seconds);

  platform::BulletWorld* world = nullptr;
};

}  // namespace testing_support
