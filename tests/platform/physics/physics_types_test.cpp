// Physics components authored in scene files and copied by Instantiate: their fields come
// through Describe, and loaded or copied colliders take part in queries and the simulation.
#include "platform/physics/physics_types.h"

#include <gtest/gtest.h>

#include <array>

#include "physics_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"

namespace testing_support {
namespace {

using platform::Collider;
using platform::Physics;
using platform::Rigidbody;

class PhysicsTypesTest : public PhysicsFixture {
 protected:
  // The loader looks component types up by name, so they are registered before a test loads its
  // scene text.
  PhysicsTypesTest() { platform::RegisterPhysicsTypes(); }
};

TEST_F(PhysicsTypesTest, SceneFilesAuthorCollidersAndBodies) {
  auto roots = platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
    {"name": "Coin", "layer": 9, "position": [0, 2, 0], "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.1, 0]}},
      {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "angularDrag": 0.2,
                                        "useGravity": true, "isKinematic": false}}]},
    {"name": "Gate", "position": [5, 1, 0], "components": [
      {"type": "CapsuleCollider", "enabled": false,
       "fields": {"radius": 0.3, "height": 3, "direction": 2, "isTrigger": true}}]}
  ]})",
                                                            "scenes/physics.json");
  ASSERT_EQ(roots.size(), 3u);

  auto* sphere = roots[1]->GetComponent<platform::SphereCollider>();
  auto* rb = roots[1]->GetComponent<Rigidbody>();
  auto* capsule = roots[2]->GetComponent<platform::CapsuleCollider>();
  ASSERT_TRUE(sphere && rb && capsule);
  EXPECT_FLOAT_EQ(sphere->radius(), 0.25f);
  EXPECT_EQ(sphere->center(), glm::vec3(0, 0.1f, 0));
  EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_TRUE(capsule->isTrigger());
  EXPECT_FALSE(capsule->enabled());
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  // The gate's switched-off capsule is counted too: being disabled hides a collider from queries
  // but does not remove it from this count.
  EXPECT_EQ(world->colliderCount(), 3);

  std::array<Collider*, 5> buffer{};
  // The coin stands at y 2 and its sphere is offset by 0.1, so the probe sits on the sphere's
  // centre at 2.1. The mask admits layer 9 alone.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 2.1f, 0}, 0.1f, buffer, 1 << 9), 1);
  EXPECT_EQ(buffer[0], sphere);
  // The probe is 1.4 along z from the gate's centre. A capsule 3 long reaches 1.5 along its axis
  // but just 0.3 across it, so the probe can touch it only if direction 2 means z.
  EXPECT_FALSE(Physics::CheckSphere({5, 1, 1.4f}, 0.05f)) << "the gate's collider is off";
  capsule->SetEnabled(true);
  EXPECT_TRUE(Physics::CheckSphere({5, 1, 1.4f}, 0.05f)) << "its axis is z, 3 long";

  // The frames give the coin time to fall and settle. Its sphere then has its centre at y 0.25,
  // and the object's own origin lies 0.1 lower, at 0.15.
  RunFrames(240);
  // The coin fell and rests on the ground on its offset sphere.
  EXPECT_NEAR(roots[1]->transform().position().y, 0.25f - 0.1f, 0.03f);
}

TEST_F(PhysicsTypesTest, InstantiatedCopiesJoinTheWorldWhereTheyArePlaced) {
  platform::SceneObject& original = MakeBox({0, 0, 0}, {2, 2, 2}, 3);
  original.AddComponent<Rigidbody>().SetIsKinematic(true);
  // The quaternion's first argument is w, so this is the identity: the copy is placed but not
  // turned.
  platform::SceneObject& copy = scene().Instantiate(original, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* box = copy.GetComponent<platform::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), glm::vec3(2, 2, 2));
  EXPECT_TRUE(copy.GetComponent<Rigidbody>()->isKinematic());
  std::array<Collider*, 5> buffer{};
  // An edge of 2 puts the copy's top at y 1, so the probe at 0.9 touches it; a box left at the
  // default edge of 1 would end at 0.5. The mask shows that layer 3 was copied as well, and the
  // original is 10 units away.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({10, 0.9f, 0}, 0.05f, buffer, 1 << 3), 1);
  EXPECT_EQ(buffer[0], box);
}

}  // namespace
}  // namespace testing_support
