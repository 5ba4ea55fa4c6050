// Transform conversions, parenting and the left-handed conventions.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/scene.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// Applied to each component. It has to be loose enough for rounded expectations such as 0.866 for
// cos 30°, which is off by about 0.00003.
constexpr float kTol = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, kTol)))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ")";
}

class TransformTest : public testing_support::CoreFixture {};

TEST_F(TransformTest, LookRotationIsLeftHanded) {
  glm::quat q = LookRotation({0, 0, 1});
  ExpectNear(q * glm::vec3(0, 0, 1), {0, 0, 1}, "forward");
  ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0}, "right");

  // Looking along +x: right becomes -z, as in a left-handed world.
  glm::quat side = LookRotation({1, 0, 0});
  ExpectNear(side * glm::vec3(0, 0, 1), {1, 0, 0}, "forward after turning right");
  // The sign of z is what tells the handedness: a mirrored convention would give +1 here and still
  // pass the forward check.
  ExpectNear(side * glm::vec3(1, 0, 0), {0, 0, -1}, "right after turning right");

  // Straight up still gives a valid rotation.
  glm::quat upward = LookRotation({0, 1, 0});
  // Forward is parallel to the usual up vector here, so a plain cross product of the two would be
  // zero and could not supply a right axis.
  ExpectNear(upward * glm::vec3(0, 0, 1), {0, 1, 0}, "forward straight up");
}

TEST_F(TransformTest, EulerAppliesZThenXThenY) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   // yaw right
      {{-90, 0, 0}, {0, 1, 0}},  // pitch up
      {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
      {{30, 90, 0}, {0.866f, -0.5f, 0}},
  };
  for (const auto& c : cases) {
    glm::quat q = EulerToQuat(c.euler);
    // The last case fixes the order: pitching 30 first takes forward to (0, -0.5, 0.866), and
    // yawing 90 then gives (0.866, -0.5, 0). Yawing first would leave forward on the x axis, where
    // pitch does nothing.
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward, "forward");
    // The round trip compares rotations, not angles, because at a pitch of -90 many yaw and roll
    // pairs describe the same turn. The probe vector lies on no axis, so a lost roll would show as
    // well.
    ExpectNear(EulerToQuat(QuatToEuler(q)) * glm::vec3(0.3f, 0.5f, 0.7f),
               q * glm::vec3(0.3f, 0.5f, 0.7f), "euler round trip");
  }
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, "angles read back");
  ExpectNear(QuatToEuler(EulerToQuat({0, -90, 0})), {0, 270, 0}, "angles wrap into [0, 360)");
}

TEST_F(TransformTest, PointConversionsRoundTripThroughAParentChain) {
  SceneObject& a = scene().CreateObject("A");
  SceneObject& b = scene().CreateObject("B", &a.transform());
  a.transform().SetPosition({1, 2, 3});
  a.transform().SetEulerAngles({0, 90, 0});
  a.transform().SetLocalScale({2, 2, 2});
  b.transform().SetLocalPosition({0, 0, 1});

  // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), yaws to (2,
  // 0, 0) and lands at (3, 2, 3).
  ExpectNear(b.transform().position(), {3, 2, 3}, "child world position");
  ExpectNear(b.transform().forward(), {1, 0, 0}, "child forward follows the parent");
  glm::vec3 p{5, -1, 2};
  ExpectNear(b.transform().TransformPoint(b.transform().InverseTransformPoint(p)), p, "round trip");
  ExpectNear(glm::vec3(b.transform().localToWorld() * glm::vec4(0, 0, 0, 1)),
             b.transform().position(), "matrix agrees");
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlace) {
  SceneObject& parent = scene().CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  SceneObject& child = scene().CreateObject("Child");
  child.transform().SetPosition({1, 1, 1});

  child.transform().SetParent(&parent.transform(), true);
  ExpectNear(child.transform().position(), {1, 1, 1}, "world position stays");
  EXPECT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(child.transform().GetSiblingIndex(), 0);

  child.transform().SetParent(nullptr, true);
  ExpectNear(child.transform().position(), {1, 1, 1}, "back at the root");
  EXPECT_EQ(parent.transform().childCount(), 0);

  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {1, 1, 1}, "local values kept");
  // The yaw of 90 takes the kept local (1, 1, 1) to (1, 1, -1), and the parent's (10, 0, 0) is
  // added to that.
  ExpectNear(child.transform().position(), {11, 1, -1}, "so the world place moves");

  // A cycle is refused.
  parent.transform().SetParent(&child.transform());
  // The child is still under this parent, so the call would have closed a loop. It leaves the
  // parent at the root and does not throw.
  EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(TransformTest, TranslateRotateLookAtAndFind) {
  SceneObject& o = scene().CreateObject("Runner");
  o.transform().SetEulerAngles({0, 90, 0});
  o.transform().Translate({0, 0, 2});
  ExpectNear(o.transform().position(), {2, 0, 0}, "local translate goes along forward");
  o.transform().Translate({0, 0, 2}, true);
  ExpectNear(o.transform().position(), {2, 0, 2}, "world translate");
  // Cancels the yaw of 90 set at the start, so forward is back on +z.
  o.transform().Rotate({0, -90, 0});
  ExpectNear(o.transform().forward(), {0, 0, 1}, "rotate about own up");
  o.transform().LookAt({2, 0, -5});
  // From (2, 0, 2) the target lies at an offset of (0, 0, -7), which normalises to (0, 0, -1).
  ExpectNear(o.transform().forward(), {0, 0, -1}, "look at");

  SceneObject& arm = scene().CreateObject("Arm", &o.transform());
  SceneObject& hand = scene().CreateObject("Hand", &arm.transform());
  // The path starts below the transform it is called on, so the runner's own name is not part of
  // it.
  EXPECT_EQ(o.transform().Find("Arm/Hand"), &hand.transform());
  EXPECT_EQ(o.transform().Find("Arm/Foot"), nullptr);
  EXPECT_TRUE(hand.transform().IsChildOf(o.transform()));
  EXPECT_EQ(hand.transform().root(), &o.transform());
}

}  // namespace
