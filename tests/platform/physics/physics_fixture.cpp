/*
 * Adds a Bullet world to the test engine, which owns it while the fixture keeps a plain pointer,
 * and builds the collider objects and fixed steps the physics tests use.
 */
#include "physics_fixture.h"

#include <memory>

namespace testing_support {

PhysicsFixture::PhysicsFixture() {
  world = &engine->AddSystem(std::make_unique<platform::BulletWorld>());
}

platform::SceneObject& PhysicsFixture::MakeSphere(glm::vec3 position, float radius, int layer) {
  platform::SceneObject& o = scene().CreateObject("sphere");
  o.transform().SetPosition(position);
  o.SetLayer(layer);
  o.AddComponent<platform::SphereCollider>().SetRadius(radius);
  return o;
}

platform::SceneObject& PhysicsFixture::MakeBox(glm::vec3 position, glm::vec3 size, int layer) {
  platform::SceneObject& o = scene().CreateObject("box");
  o.transform().SetPosition(position);
  o.SetLayer(layer);
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  return o;
}

platform::SceneObject& PhysicsFixture::MakeGround() {
  return MakeBox({0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
}

void PhysicsFixture::Simulate(float seconds) {
  // Adding 0.5 rounds to the nearest step: 0.035 s is 1.75 steps, which becomes 2.25 and is cut to
  // 2.
  const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
  for (int i = 0; i < steps; ++i) Step();
}

}  // namespace testing_support
