// The four queries: what a sphere, a sweep and a ray find, with layer masks, switched-off
// colliders, buffer caps, sweeps that start inside, and the transform a hit names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"
#include "platform/services/log.h"

namespace testing_support {
namespace {

using platform::Collider;
using platform::Physics;
using platform::RaycastHit;
using platform::SceneObject;

class QueryTest : public PhysicsFixture {};

// The two capsule kinds differ in the direction index the test sets: 1 for y and 0 for x.
enum class Kind { Sphere, Box, CapsuleY, CapsuleX };

// The defaults describe an unturned, unscaled object on layer 0 that a probe of radius 1 should
// find. Rows are filled by position, so a row that changes a late field such as found has to spell
// out those before it.
struct OverlapCase {
  const char* name;
  Kind kind;
  glm::vec3 position;
  glm::vec3 size;  // box: edges; sphere and capsule: x = radius, y = height
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 center{0.0f};
  float probeRadius = 1.0f;  // the query sphere sits at the origin
  int layer = 0;
  int mask = Physics::kAllLayers;
  bool found = true;
};

// Each row puts one collider near a probe at the origin and asks both the overlap and the check
// query, which must agree. A sphere of radius 0.5 at x 1.49 comes within 0.99 of the origin and is
// found; at 1.505 it stays 1.005 away and is not.
TEST_F(QueryTest, OverlapSphereFindsWhatTouchesTheSphere) {
  // Most distances are picked so that one property decides the result. The unit box at 1.6 has its
  // face at 1.1, but turned by 45 degrees its edge reaches 1.6 - 0.707 = 0.893. The capsule of
  // height 2 at 1.9 reaches 0.9 when it lies along x and 1.65 when upright. Scale 3 gives the box
  // at 2.4 a half edge of 1.5, so its face is at 0.9. The centre offset brings the sphere from 3
  // to 1.4, its surface to 0.9.
  const OverlapCase cases[] = {
      {"sphere surface just inside", Kind::Sphere, {1.49f, 0, 0}, {0.5f, 0, 0}},
      {"sphere surface just outside",
       Kind::Sphere,
       {1.505f, 0, 0},
       {0.5f, 0, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       0,
       Physics::kAllLayers,
       false},
      {"box face just inside", Kind::Box, {1.49f, 0, 0}, {1, 1, 1}},
      {"box face just outside",
       Kind::Box,
       {1.505f, 0, 0},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       1.0f,
       0,
       Physics::kAllLayers,
       false},
      {"a turned box reaches in with its edge", Kind::Box, {1.6f, 0, 0}, {1, 1, 1}, {0, 45, 0}},
      {"the same box unturned stays out",
       Kind::Box,
       {1.6f, 0, 0},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       1.0f,
       0,
       Physics::kAllLayers,
       false},
      {"capsule along x reaches in with its cap", Kind::CapsuleX, {1.9f, 0, 0}, {0.25f, 2, 0}},
      {"the same capsule upright stays out",
       Kind::CapsuleY,
       {1.9f, 0, 0},
       {0.25f, 2, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       0,
       Physics::kAllLayers,
       false},
      {"upright capsule beside the sphere", Kind::CapsuleY, {1.2f, 0, 0}, {0.25f, 2, 0}},
      {"capsule surface just outside",
       Kind::CapsuleY,
       {1.26f, 0, 0},
       {0.25f, 2, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       0,
       Physics::kAllLayers,
       false},
      {"scale grows a sphere", Kind::Sphere, {1.9f, 0, 0}, {0.5f, 0, 0}, {}, {2, 2, 2}},
      {"scale stretches a box", Kind::Box, {2.4f, 0, 0}, {1, 1, 1}, {}, {3, 1, 1}},
      {"centre offset moves the shape",
       Kind::Sphere,
       {3, 0, 0},
       {0.5f, 0, 0},
       {},
       {1, 1, 1},
       {-1.6f, 0, 0}},
      {"mask without the layer",
       Kind::Sphere,
       {1, 0, 0},
       {0.5f, 0, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       5,
       ~(1 << 5),
       false},
      {"mask with only that layer",
       Kind::Sphere,
       {1, 0, 0},
       {0.5f, 0, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       5,
       1 << 5},
      {"layer 31 under all layers",
       Kind::Sphere,
       {1, 0, 0},
       {0.5f, 0, 0},
       {},
       {1, 1, 1},
       {},
       1.0f,
       31,
       Physics::kAllLayers},
      {"empty mask", Kind::Sphere, {1, 0, 0}, {0.5f, 0, 0}, {}, {1, 1, 1}, {}, 1.0f, 0, 0, false},
      {"zero radius inside a box", Kind::Box, {0.2f, 0, 0}, {1, 1, 1}, {}, {1, 1, 1}, {}, 0.0f},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = scene().CreateObject(c.name);
    o.transform().SetPosition(c.position);
    o.transform().SetEulerAngles(c.euler);
    o.transform().SetLocalScale(c.scale);
    o.SetLayer(c.layer);
    // The base pointer lets the centre be set and the hit be compared in one place, whatever the
    // shape.
    Collider* made = nullptr;
    switch (c.kind) {
      case Kind::Sphere: {
        auto& s = o.AddComponent<platform::SphereCollider>();
        s.SetRadius(c.size.x);
        made = &s;
        break;
      }
      case Kind::Box: {
        auto& b = o.AddComponent<platform::BoxCollider>();
        b.SetSize(c.size);
        made = &b;
        break;
      }
      case Kind::CapsuleY:
      case Kind::CapsuleX: {
        auto& k = o.AddComponent<platform::CapsuleCollider>();
        k.SetRadius(c.size.x);
        k.SetHeight(c.size.y);
        k.SetDirection(c.kind == Kind::CapsuleX ? 0 : 1);
        made = &k;
        break;
      }
    }
    made->SetCenter(c.center);

    // There is room for more than the single expected hit, so a collider reported twice would show
    // in the count.
    std::array<Collider*, 5> buffer{};
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, c.probeRadius, buffer, c.mask);
    EXPECT_EQ(n, c.found ? 1 : 0);
    if (c.found && n == 1) {
      EXPECT_EQ(buffer[0], made);
    }
    EXPECT_EQ(Physics::CheckSphere({0, 0, 0}, c.probeRadius, c.mask), c.found);
    // Without this the collider would still be near the origin for the next row and be counted
    // there.
    scene().DestroyImmediate(o);
  }
}

// Each way of switching a collider off hides it from all four queries; switching back shows it.
TEST_F(QueryTest, SwitchedOffCollidersAreNeverFound) {
  SceneObject& parent = scene().CreateObject("parent");
  SceneObject& target = MakeBox({0, 0, 3}, {1, 1, 1});
  // The parent stands at the origin, unturned and unscaled, so the box stays at z 3 with its near
  // face at 2.5.
  target.transform().SetParent(&parent.transform());
  auto* box = target.GetComponent<platform::BoxCollider>();

  // Aims all four queries at the same box. The expectations inside matter because the result is
  // false as soon as one query misses: they fail the test when some queries find the box and
  // others do not, which a plain false would hide.
  auto foundByAll = [&]() {
    std::array<Collider*, 5> overlap{};
    std::array<RaycastHit, 5> sweep{};
    RaycastHit ray;
    const int a = Physics::OverlapSphereNonAlloc({0, 0, 2.5f}, 1.0f, overlap);
    const bool b = Physics::CheckSphere({0, 0, 2.5f}, 1.0f);
    const int c = Physics::SphereCastNonAlloc({0, 0, 0}, 0.3f, {0, 0, 1}, sweep, 10.0f);
    const bool d = Physics::Raycast({0, 0, 0}, {0, 0, 1}, ray, 10.0f);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    EXPECT_EQ(a == 1, b);
    return a == 1 && b && c == 1 && d;
  };

  // Shows that the box can be found to begin with; otherwise the checks for not finding it would
  // pass for the wrong reason.
  ASSERT_TRUE(foundByAll());
  box->SetEnabled(false);
  EXPECT_FALSE(foundByAll()) << "disabled collider";
  box->SetEnabled(true);
  target.SetActive(false);
  EXPECT_FALSE(foundByAll()) << "inactive object";
  target.SetActive(true);
  parent.SetActive(false);
  EXPECT_FALSE(foundByAll()) << "inactive parent";
  parent.SetActive(true);
  EXPECT_TRUE(foundByAll());
  // This destroys the component and leaves its object in place. The box pointer must not be used
  // afterwards.
  scene().DestroyImmediate(*box);
  EXPECT_FALSE(foundByAll()) << "destroyed collider";
}

TEST_F(QueryTest, OverlapBufferCapsTheCount) {
  // The eight centres lie on the probe's surface, 45 degrees apart. Neighbours are about 0.77 from
  // each other, more than twice the radius of 0.2, so they are separate and each one touches the
  // probe.
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i));
    MakeSphere({std::cos(a), 0, std::sin(a)}, 0.2f);
  }
  std::array<Collider*, 5> five{};
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, five), 5);
  // Which five are returned is left open; the rule is that no collider fills two slots.
  for (size_t i = 0; i < five.size(); ++i) {
    for (size_t j = i + 1; j < five.size(); ++j) EXPECT_NE(five[i], five[j]);
  }
  std::array<Collider*, 10> ten{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, ten), 8);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, std::span<Collider*>{}), 0);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1.0f));
}

TEST_F(QueryTest, UnusableArgumentsFindNothing) {
  // The box stands where sound arguments would find it, so each zero or false below comes from the
  // bad argument and not from an empty scene.
  MakeBox({0, 0, 0}, {1, 1, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::array<Collider*, 5> buffer{};
  std::array<RaycastHit, 5> hits{};
  RaycastHit hit;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1.0f, buffer), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, nan, buffer), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({nan, 0, 0}, 1.0f, buffer), 0);
  EXPECT_FALSE(Physics::CheckSphere({0, nan, 0}, 1.0f));
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, -5}, nan, {0, 0, 1}, hits, 10.0f), 0);
  // A ray without a direction finds nothing, unlike a sphere cast, which still reports what it
  // overlaps at its start.
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, hit, 10.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, nan));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, -1.0f));
  // An endless ray is cut to the longest cast and still hits.
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, std::numeric_limits<float>::infinity()));
  // The cast starts inside the box, yet a NaN in the direction refuses the whole query, start
  // overlap included.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {nan, 0, 1}, hits, 10.0f), 0);

  // Each refused kind of query is logged once, not once per call.
  size_t warnings = 0;
  for (const auto& entry : platform::Log::Captured()) {
    if (entry.level == platform::Log::Level::Warning &&
        entry.text.find("finds nothing") != std::string::npos) {
      ++warnings;
    }
  }
  // OverlapSphere alone was refused three times above, so a total of four means that repeats were
  // not logged.
  EXPECT_EQ(warnings, 4u);
  // The total could also come from one query logging several times, so each query's name is looked
  // for as well.
  for (const char* query : {"OverlapSphere", "CheckSphere", "SphereCast", "Raycast"}) {
    EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, query)) << query;
  }
}

// Setters refuse sizes below 0 and non-numbers, keeping the last good one; the same values read
// from a level file are used as magnitudes (or a tiny size), with a warning, and never crash.
TEST_F(QueryTest, BadSizesAreRefusedOrCleanedWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The sphere's radius is set to 0.5 here, while the box and capsule keep their defaults. The
  // checks after the refused calls therefore expect these starting values: edges of 1, and a
  // capsule of radius 0.5 and height 2.
  SceneObject& o = MakeSphere({0, 0, 0}, 0.5f);
  auto& sphere = *o.GetComponent<platform::SphereCollider>();
  auto& box = o.AddComponent<platform::BoxCollider>();
  auto& capsule = o.AddComponent<platform::CapsuleCollider>();
  sphere.SetRadius(-1.0f);
  sphere.SetRadius(nan);
  sphere.SetCenter({0, nan, 0});
  box.SetSize({1, -2, 1});
  box.SetSize({1, 1, std::numeric_limits<float>::infinity()});
  capsule.SetRadius(nan);
  capsule.SetHeight(-3.0f);
  EXPECT_EQ(sphere.radius(), 0.5f);
  EXPECT_EQ(sphere.center(), glm::vec3(0.0f));
  EXPECT_EQ(box.size(), glm::vec3(1.0f));
  EXPECT_EQ(capsule.radius(), 0.5f);
  EXPECT_EQ(capsule.height(), 2.0f);
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored radius -1"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored size.y"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored height"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored a center"));

  // This fixture does not register the physics types itself, and the loader needs them to resolve
  // "SphereCollider".
  platform::RegisterPhysicsTypes();
  auto roots = platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [
    {"name": "Odd", "position": [10, 0, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": -0.5}}]}]})",
                                                            "scenes/odd.json");
  ASSERT_EQ(roots.size(), 1u);
  // A radius of 0.5 around x 10 ends at 10.5, so a probe at 10.45 touches it. A radius replaced by
  // a tiny size would not reach that far.
  EXPECT_TRUE(Physics::CheckSphere({10.45f, 0, 0}, 0.01f)) << "its magnitude is used";
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning,
                                              "collider on 'Odd' has a size below 0"));
}

// The cast sphere and the targets all have radius 0.5, so a touch happens when the centres are 1
// apart. For the target at z 3 that is after a travel of 2. The sphere at x 1.2 never comes closer
// than 1.2 and is missed.
TEST_F(QueryTest, SphereCastReportsEveryHitNearestFirstStartOverlapsIncluded) {
  // Overlaps the cast sphere where it starts, behind it: the sweep alone moves away from it.
  SceneObject& start = MakeSphere({0, 0, -0.6f}, 0.5f);
  SceneObject& near = MakeSphere({0, 0, 3}, 0.5f);
  SceneObject& mid = MakeSphere({0.9f, 0, 6}, 0.5f);  // reached off-centre
  SceneObject& far = MakeSphere({0, 0, 9}, 0.5f);
  MakeSphere({1.2f, 0, 5}, 0.5f);  // passes 0.2 to the side
  MakeSphere({0, 0, -3}, 0.5f);    // behind the start

  std::array<RaycastHit, 8> hits{};
  const int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 10.0f);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(hits[0].collider, start.GetComponent<Collider>());
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  // A start hit has no sweep contact, so its normal is the reverse of the cast direction. The
  // direction from the touched sphere to the cast one would be +z here.
  EXPECT_EQ(hits[0].normal, glm::vec3(0, 0, -1));
  // The sphere's surface facing the cast is at -0.6 + 0.5 = -0.1.
  EXPECT_NEAR(hits[0].point.z, -0.1f, 0.01f) << "the start hit's point is on the other collider";
  EXPECT_EQ(hits[1].collider, near.GetComponent<Collider>());
  EXPECT_NEAR(hits[1].distance, 2.0f, 0.01f);
  EXPECT_NEAR(hits[1].point.z, 2.5f, 0.01f);
  EXPECT_NEAR(hits[1].normal.z, -1.0f, 0.01f);
  EXPECT_EQ(hits[2].collider, mid.GetComponent<Collider>());
  // With 0.9 of sideways offset, the distance left along z at the touch is sqrt(1 - 0.81), about
  // 0.436, so the travel is about 5.564.
  const float midTravel = 6.0f - std::sqrt(1.0f - 0.81f);  // centres one apart at first touch
  EXPECT_NEAR(hits[2].distance, midTravel, 0.01f);
  EXPECT_EQ(hits[3].collider, far.GetComponent<Collider>());
  // The far sphere needs a travel of 8, so the sweep of length 6 below loses this one and keeps
  // the other three.
  EXPECT_NEAR(hits[3].distance, 8.0f, 0.01f);

  // A shorter sweep stops before the far one; a smaller buffer keeps the nearest.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 6.0f), 3);
  std::array<RaycastHit, 2> two{};
  ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, two, 10.0f), 2);
  EXPECT_EQ(two[0].collider, start.GetComponent<Collider>());
  EXPECT_EQ(two[1].collider, near.GetComponent<Collider>());
  // With no direction only the start counts.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 0}, hits, 10.0f), 1);
  // The mask applies along the sweep as at the start.
  near.SetLayer(3);
  // The near sphere is now masked out, which leaves the start, mid and far ones.
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 10.0f, ~(1 << 3)), 3);
}

// A hit names the collider that was struck, but its transform is that of the rigidbody the
// collider belongs to. For a collider without a body it is the collider's own.
TEST_F(QueryTest, HitTransformIsTheBodysForAChildCollider) {
  SceneObject& body = scene().CreateObject("body");
  body.transform().SetPosition({0, 0, 5});
  auto& rb = body.AddComponent<platform::Rigidbody>();
  rb.SetIsKinematic(true);
  SceneObject& part = MakeBox({0, 0, 0}, {1, 1, 1});
  // Passing false keeps the local values instead of the world place. The local offset set next
  // then puts the part at 5 - 1 = 4, with its face at z 3.5.
  part.transform().SetParent(&body.transform(), false);
  part.transform().SetLocalPosition({0, 0, -1});
  // Its near side is at x 2.5, well outside the cast of radius 0.2 along the z axis, so the cast
  // meets just the child collider.
  SceneObject& plain = MakeBox({3, 0, 5}, {1, 1, 1});

  std::array<RaycastHit, 5> hits{};
  ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, {0, 0, 1}, hits, 10.0f), 1);
  EXPECT_EQ(hits[0].collider, part.GetComponent<Collider>());
  EXPECT_EQ(hits[0].transform, &body.transform());
  EXPECT_EQ(hits[0].rigidbody, &rb);
  // The cast sphere stops when its front touches the face: 3.5 - 0.2 = 3.3.
  EXPECT_NEAR(hits[0].distance, 3.3f, 0.01f);  // the child's face is at z 3.5

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.collider, plain.GetComponent<Collider>());
  EXPECT_EQ(hit.transform, &plain.transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(QueryTest, RaycastReturnsTheNearestColliderWithinItsLength) {
  SceneObject& nearBox = MakeBox({0, 0, 5}, {1, 1, 1}, 2);
  SceneObject& farBox = MakeBox({0, 0, 8}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 20.0f));  // direction need not be unit
  EXPECT_EQ(hit.collider, nearBox.GetComponent<Collider>());
  // The distance is in world units even though the direction had length 2; measured in multiples
  // of that direction it would be 2.25.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The near face is at 4.5, so a length of 4.4 ends just short of it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  // Leaving out layer 2 lets the ray pass through the near box and reach the far one, whose face
  // is at 8 - 0.5 = 7.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, ~(1 << 2)));
  EXPECT_EQ(hit.collider, farBox.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// A buffer smaller than the number of hits keeps the nearest ones, in order, however the
// colliders were made (and so in whatever order the broadphase offers them).
TEST_F(QueryTest, SphereCastIntoAFullBufferKeepsTheNearestHits) {
  struct Case {
    const char* name;
    std::vector<float> zs;  // colliders along the cast, in the order they are made
  };
  const Case cases[] = {
      {"near first", {3, 9}},
      {"far first", {9, 3}},
      {"middle first", {6, 9, 3}},
      {"farthest last of many", {4, 3, 7, 5, 11, 6, 2.5f, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the colliders of the case before, which lie on the same line and would take up slots.
    scene().UnloadLevel();
    for (size_t i = 0; i < c.zs.size(); ++i) {
      // Spheres and boxes alternate, so both narrow phases take part.
      if (i % 2 == 0) {
        MakeSphere({0, 0, c.zs[i]}, 0.25f);
      } else {
        // An edge of 0.5 gives the box the same reach along the cast as the sphere of radius 0.25.
        // Either shape is touched after a travel of z - 0.5, so sorting by centre also sorts by
        // hit distance.
        MakeBox({0, 0, c.zs[i]}, glm::vec3(0.5f));
      }
    }
    std::vector<float> sorted = c.zs;
    std::sort(sorted.begin(), sorted.end());
    // Every buffer size is tried, from one slot to one per collider. For "middle first" the
    // expected centres are 3, then 3 and 6, then 3, 6 and 9.
    for (size_t cap = 1; cap <= c.zs.size(); ++cap) {
      // The span below covers the first cap slots of this array, so a case may list at most eight
      // colliders unless the array grows with it.
      std::array<RaycastHit, 8> hits{};
      const int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {0, 0, 1},
                                                std::span(hits.data(), cap), 20.0f);
      ASSERT_EQ(n, static_cast<int>(cap));
      for (size_t k = 0; k < cap; ++k) {
        // The hit is recognised by its object's z, which is unique within a case, so no record of
        // which collider was made when is needed.
        EXPECT_NEAR(hits[k].collider->transform().position().z, sorted[k], 1e-4f)
            << "slot " << k << " of " << cap;
      }
    }
  }
}

// Built on EngineFixture rather than PhysicsFixture, so no Bullet world is added to the engine.
class NoWorldTest : public EngineFixture {};

// Tests of other parts may run without a physics world: colliders exist, queries find nothing.
TEST_F(NoWorldTest, QueriesFindNothingAndBodiesKeepTheirState) {
  SceneObject& o = scene().CreateObject("coin");
  o.AddComponent<platform::SphereCollider>();
  auto& rb = o.AddComponent<platform::Rigidbody>();
  // The body gets both a velocity and a force, so that the frames below would change its position
  // or its velocity if something simulated it.
  rb.SetVelocity({1, 2, 3});
  rb.AddForce({0, 10, 0});
  std::array<Collider*, 5> buffer{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer), 0);
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.0f));
  RunFrames(3);
  // The velocity reads back just as it was set, without a share of the force, and the object has
  // not moved although its velocity is not zero.
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
  EXPECT_EQ(o.transform().position(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace testing_support
