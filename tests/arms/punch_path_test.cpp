// A punch's path: the side curve's values, its bone count taken from the right arm also for a
// left punch, the punching side, and the aim point along the way.
#include "arms/punch_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arms/player_arm.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A straight curve, value = time, from -1 to 2.
EasingCurve Linear() { return EasingCurve({{-1, -1, 1, 1}, {2, 2, 1, 1}}); }

TEST(PunchPathTest, SideCurveValues) {
  struct Case {
    int bones;
    float f, x, expected;
  };
  const Case cases[] = {
      {5, 1.0f, 0.0f, 0.02f},   // yDiff = 5 div 2 = 2
      {5, 1.0f, 2.0f, 0.0f},    // no bend half way along the chain
      {5, 1.0f, 5.0f, -0.03f},  // the curve at 1 × 5 bones: across to the other side
      {4, 1.0f, 1.0f, 0.01f},  {5, 1.3f, 0.0f, std::pow(2.0f, 1.3f) * 0.01f},
      {5, 1.3f, 2.0f, 0.0f},   {1, 1.2f, 0.0f, 0.0f},  // 1 div 2 = 0
  };
  for (const Case& c : cases) {
    const PunchPath path(c.bones, true, c.f);
    EXPECT_NEAR(path.XFunc(c.x), c.expected, 1e-6f)
        << c.bones << " bones, f " << c.f << ", x " << c.x;
    EXPECT_EQ(path.Function()(c.x), path.XFunc(c.x));
  }
}

class PunchPathArmsTest : public testing_support::EngineFixture {
 protected:
  PlayerArm& Arm(size_t bones, bool isRight) {
    SceneObject& o = scene().CreateObject(isRight ? "Right" : "Left");
    PlayerArm& arm = o.AddComponent<PlayerArm>();
    arm.isRight = isRight;
    for (size_t i = 0; i < bones; ++i) {
      arm.armBones.emplace_back(&scene().CreateObject("Bone", &o.transform()).transform());
    }
    return arm;
  }
};

TEST_F(PunchPathArmsTest, ALeftPunchUsesTheRightArmsBoneCount) {
  PlayerArm& right = Arm(5, true);
  Arm(3, false);  // a shorter left chain plays no part
  const PunchPath leftPunch(right, false, 1.0f);
  EXPECT_EQ(leftPunch.boneCount(), 5);
  EXPECT_FLOAT_EQ(leftPunch.yDiff(), 2.0f);
  EXPECT_EQ(leftPunch.Side(), glm::vec3(-1, 0, 0));
  EXPECT_EQ(PunchPath(right, true, 1.0f).Side(), glm::vec3(1, 0, 0));
  // The same curve value pushes the two punches to opposite sides by the 5-bone curve.
  const glm::vec3 from{0, 1, 0}, aim{0, 1, 2};
  EXPECT_NEAR(leftPunch.Point(from, aim, 0, Linear()).x, -0.02f, 1e-6f);
  EXPECT_NEAR(PunchPath(right, true, 1.0f).Point(from, aim, 0, Linear()).x, 0.02f, 1e-6f);
}

TEST(PunchPathTest, PointMovesAlongTheLineClampedAndReadsTheCurveUnclamped) {
  const PunchPath path(5, true, 1.0f);
  const glm::vec3 from{0, 1, 0}, aim{0, 1, 2};
  struct Case {
    float t;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {0.0f, {0.02f, 1, 0}},
      {0.4f, {0.0f, 1, 0.8f}},  // curve 0.4 × 5 bones = 2: no bend
      {1.0f, {-0.03f, 1, 2}},
      {1.2f, {-0.04f, 1, 2}},  // past the end the line holds, the curve goes on
      {-0.2f, {0.03f, 1, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 p = path.Point(from, aim, c.t, Linear());
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << "t " << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << "t " << c.t;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << "t " << c.t;
  }
}

TEST(PunchPathTest, ABendThatIsNotANumberCountsAsZero) {
  // A curve below 0 raised to a fractional power has no value.
  const PunchPath path(5, true, 1.2f);
  const EasingCurve below({{0, -1, 0, 0}, {1, -1, 0, 0}});
  EXPECT_TRUE(std::isnan(path.XFunc(-5.0f)));
  const glm::vec3 p = path.Point({0, 1, 0}, {0, 1, 2}, 0.5f, below);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
}

}  // namespace
