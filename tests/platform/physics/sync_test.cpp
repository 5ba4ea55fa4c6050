// When queries and the simulation see what game code did: moves made in a frame, new and
// resized colliders, destruction and level unloads.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_types.h"

namespace testing_support {
namespace {

using platform::Collider;
using platform::Physics;
using platform::RaycastHit;
using platform::SceneObject;

class SyncTest : public PhysicsFixture {};

// Moves its object once, in the OnFrame of frame `moveAtFrame`.
class MoveOnFrame : public platform::Component {
 public:
  void OnFrame() override {
    if (engine().clock().frameCount() == moveAtFrame) transform().SetPosition(to);
  }
  platform::Engine& engine() const { return object().scene().engine(); }
  long long moveAtFrame = 0;
  glm::vec3 to{0.0f};
};

// Probes two places in every physics step and records what it found.
class ProbeOnStep : public platform::Component {
 public:
  struct Sample {
    long long frame;
    bool atOld;
    bool atNew;
  };
  void OnPhysicsStep() override {
    std::array<Collider*, 5> buffer{};
    const long long frame = object().scene().engine().clock().frameCount();
    samples.push_back({frame, Physics::OverlapSphereNonAlloc(oldPlace, 0.5f, buffer) > 0,
                       Physics::OverlapSphereNonAlloc(newPlace, 0.5f, buffer) > 0});
  }
  glm::vec3 oldPlace{0.0f};
  glm::vec3 newPlace{0.0f};
  std::vector<Sample> samples;
};

TEST_F(SyncTest, KinematicBodyMovedInAFrameIsFoundThereInTheNextPhysicsStep) {
  SceneObject& mover = MakeBox({0, 0, 0}, {1, 1, 1});
  mover.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  auto& move = mover.AddComponent<MoveOnFrame>();
  move.moveAtFrame = 5;
  move.to = {0, 0, 10};
  auto& probe = scene().CreateObject("probe").AddComponent<ProbeOnStep>();
  probe.newPlace = {0, 0, 10};

  RunFrames(12);
  ASSERT_FALSE(probe.samples.empty());
  bool sawStepAfterMove = false;
  for (const auto& s : probe.samples) {
    SCOPED_TRACE(s.frame);
    const bool afterMove = s.frame > move.moveAtFrame;
    EXPECT_EQ(s.atNew, afterMove);
    EXPECT_EQ(s.atOld, !afterMove);
    sawStepAfterMove = sawStepAfterMove || afterMove;
  }
  EXPECT_TRUE(sawStepAfterMove);
}

TEST_F(SyncTest, QueriesSeeNewResizedAndMovedColliders) {
  std::array<Collider*, 5> buffer{};
  // Placed after the collider was added, queried straight away.
  SceneObject& o = scene().CreateObject("late");
  auto& sphere = o.AddComponent<platform::SphereCollider>();
  o.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 0, 0}, 0.1f, buffer), 1);

  EXPECT_EQ(Physics::OverlapSphereNonAlloc({3.1f, 0, 0}, 0.2f, buffer), 0);
  sphere.SetRadius(2.0f);  // a size change marks the world out of date
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({3.1f, 0, 0}, 0.2f, buffer), 1);

  o.transform().SetPosition({20, 0, 0});
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 0, 0}, 0.1f, buffer), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 0, 0}, 0.1f, buffer), 0);

  o.transform().SetPosition({40, 0, 0});
  RunFrames(1);  // a frame boundary is enough
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({40, 0, 0}, 0.1f, buffer), 1);
}

TEST_F(SyncTest, DestroyedAndUnloadedCollidersLeaveTheWorld) {
  std::array<Collider*, 5> buffer{};
  SceneObject& later = MakeSphere({0, 0, 0}, 0.5f);
  MakeSphere({0, 0, 0}, 0.5f).AddComponent<platform::Rigidbody>();
  scene().Destroy(later);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer), 2)
      << "a deferred destroy keeps the collider until the end of the frame";
  RunFrames(1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer), 1);
  EXPECT_EQ(world->colliderCount(), 1);

  scene().UnloadLevel();
  EXPECT_EQ(world->colliderCount(), 0);
  EXPECT_EQ(world->bodyCount(), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer), 0);
  RunFrames(2);  // stepping an emptied world is fine
}

// A collider created on an inactive object joins the world when the object is switched on.
TEST_F(SyncTest, ColliderOnAnObjectCreatedInactiveJoinsWhenActivated) {
  SceneObject& o = scene().CreateObject("waiting");
  o.SetActive(false);
  o.AddComponent<platform::BoxCollider>();
  EXPECT_EQ(world->colliderCount(), 0);
  o.SetActive(true);
  EXPECT_EQ(world->colliderCount(), 1);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
}

// A level lays its colliders out along the track; both worlds rebuild their search trees after
// such runs of additions and removals. Every collider must still be found where it is, bodies
// must still land on them, and nothing is found where one was removed, down to an empty world.
TEST_F(SyncTest, CollidersAddedAlongTheTrackAreAllFoundAfterTheTreeIsRebuilt) {
  constexpr int kCount = 300;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < kCount; ++i) {
    objects.push_back(&MakeBox({(i % 3) * 2.0f, 0, i * 1.5f}, glm::vec3(0.8f)));
  }
  std::array<Collider*, 5> buffer{};
  auto foundAt = [&](const SceneObject& o) {
    const int n = Physics::OverlapSphereNonAlloc(o.transform().position(), 0.1f, buffer);
    return n == 1 && buffer[0] == o.GetComponent<Collider>();
  };
  for (SceneObject* o : objects) EXPECT_TRUE(foundAt(*o)) << o->transform().position().z;

  for (int i = 0; i < kCount; i += 2) scene().DestroyImmediate(*objects[static_cast<size_t>(i)]);
  for (int i = 0; i < kCount; ++i) {
    const SceneObject& o = *objects[static_cast<size_t>(i)];
    if (i % 2 == 0) continue;
    EXPECT_TRUE(foundAt(o)) << i;
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(o.transform().position() - glm::vec3(0, 3, 0), {0, 1, 0}, hit, 5.0f));
    EXPECT_EQ(hit.collider, o.GetComponent<Collider>());
  }
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer), 0) << "the first one went";
  const glm::vec3 kept = objects[kCount - 1]->transform().position();
  platform::Rigidbody& dropped =
      MakeBox(kept + glm::vec3(0, 2, 0), glm::vec3(0.5f)).AddComponent<platform::Rigidbody>();
  Simulate(1.5f);
  EXPECT_NEAR(dropped.transform().position().y, 0.65f, 0.02f) << "resting on a kept box";

  scene().UnloadLevel();
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({2, 0, 1.5f}, 0.1f, buffer), 0);
  RunFrames(2);  // an emptied world rebuilds nothing
}

// A large run of moves (as many as a level's worth of new colliders) with nothing new among
// them: every collider is found where it went and nowhere else.
TEST_F(SyncTest, ManyCollidersMovedAtOnceAreFoundWhereTheyWent) {
  constexpr int kCount = 200;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(&MakeSphere({i * 2.0f, 0, 0}, 0.5f));
  Physics::SyncTransforms();
  for (SceneObject* o : objects) o->transform().Translate({0, 0, 10}, true);
  std::array<Collider*, 5> buffer{};
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({i * 2.0f, 0, 10}, 0.1f, buffer), 1) << i;
    EXPECT_EQ(buffer[0], objects[static_cast<size_t>(i)]->GetComponent<Collider>());
    EXPECT_FALSE(Physics::CheckSphere({i * 2.0f, 0, 0}, 0.1f)) << i;
  }
}

// The query front finds the world of the current engine: a newer engine without physics hides
// it, and it is found again once that engine ends.
TEST_F(SyncTest, QueriesUseTheWorldOfTheCurrentEngine) {
  MakeSphere({0, 0, 0}, 0.5f);
  EXPECT_EQ(platform::PhysicsWorld::Current(), world);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
  {
    platform::Engine other(AssetsDir());
    EXPECT_EQ(platform::PhysicsWorld::Current(), nullptr);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
  }
  EXPECT_EQ(platform::PhysicsWorld::Current(), world);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
}

// Nothing moved, nothing synced: frames and queries cost no walk over the colliders; one moved
// collider is pushed at the next query, and a size change too.
TEST_F(SyncTest, QueriesWithNothingChangedMakeNoSync) {
  for (int i = 0; i < 100; ++i) MakeSphere({i * 2.0f, 0, 0}, 0.5f);
  SceneObject& mover = MakeSphere({0, 0, 50}, 0.5f);
  RunFrames(3);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 50}, 0.1f));
  const int syncs = world->syncCount();
  RunFrames(3);
  std::array<Collider*, 5> buffer{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 50}, 0.1f, buffer), 1);
  EXPECT_EQ(world->syncCount(), syncs) << "frames and a query with nothing moved";

  mover.transform().SetPosition({0, 0, 60});
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 60}, 0.1f)) << "seen at once, no SyncTransforms";
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 50}, 0.1f));
  EXPECT_EQ(world->syncCount(), syncs + 1);
  mover.GetComponent<platform::SphereCollider>()->SetRadius(3.0f);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 62.5f}, 0.1f));
  EXPECT_EQ(world->syncCount(), syncs + 2);
}

// Which body a collider moves with is cached: it must follow bodies added and removed above it
// and the collider being re-parented, as hits and the simulation show.
TEST_F(SyncTest, ColliderFollowsTheBodyAboveItThroughChanges) {
  MakeGround();
  SceneObject& holder = scene().CreateObject("holder");
  holder.transform().SetPosition({0, 3, 0});
  SceneObject& part = MakeBox({0, 3, 0}, glm::vec3(0.5f));
  auto bodyOfHit = [&] {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 3, -5}, {0, 0, 1}, hit, 10.0f));
    return hit.rigidbody;
  };
  EXPECT_EQ(bodyOfHit(), nullptr);

  part.transform().SetParent(&holder.transform());
  auto& body = holder.AddComponent<platform::Rigidbody>();
  body.SetIsKinematic(true);
  EXPECT_EQ(bodyOfHit(), &body) << "a body added above";

  part.transform().SetParent(nullptr);
  EXPECT_EQ(bodyOfHit(), nullptr) << "moved out from under it";
  part.transform().SetParent(&holder.transform());
  EXPECT_EQ(bodyOfHit(), &body) << "moved back";

  scene().DestroyImmediate(body);
  EXPECT_EQ(bodyOfHit(), nullptr) << "its body destroyed";
  auto& own = part.AddComponent<platform::Rigidbody>();
  EXPECT_EQ(bodyOfHit(), &own);
  Simulate(1.5f);
  EXPECT_NEAR(part.transform().position().y, 0.25f, 0.02f) << "falls as a body of its own";
}

// A world added to an engine whose scene already has colliders takes them in.
TEST(PhysicsWorldAttach, CollidersMadeBeforeTheWorldJoinIt) {
  platform::RegisterPhysicsTypes();
  platform::Engine engine(AssetsDir());
  platform::SceneObject& o = engine.scene().CreateObject("early");
  o.AddComponent<platform::SphereCollider>();
  o.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  auto& late = engine.AddSystem(std::make_unique<platform::BulletWorld>());
  EXPECT_EQ(late.colliderCount(), 1);
  EXPECT_EQ(late.bodyCount(), 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.rigidbody, o.GetComponent<platform::Rigidbody>());
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<MoveOnFrame>("SyncTestMoveOnFrame");
  r.RegisterComponent<ProbeOnStep>("SyncTestProbeOnStep");
  return true;
}();
}  // namespace
}  // namespace testing_support
