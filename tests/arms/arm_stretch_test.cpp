// The arm chain's look: after either placement every bone's visual spans the segment to the next
// bone, at short and long reach and mid-pulse, without moving a bone; and in the picture scene
// the runner's and the enemy's arms meet in every frame of a punch, so the look follows the
// placement of the same frame.
#include "arms/arm_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "arms/player_arm.h"
#include "arms/punch_path.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

constexpr float kTol = 1e-4f;
// The authored chain visual: a capsule 0.085 across and 0.14 long.
constexpr glm::vec3 kVisualScale{0.085f, 0.07f, 0.085f};

float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

/// The two ends of a 2-tall y-axis shape as drawn.
struct Span {
  glm::vec3 a, b;
};
Span SpanOf(const Transform& visual) {
  const glm::vec3 half = visual.up() * visual.lossyScale().y;
  return {visual.position() - half, visual.position() + half};
}

/// Every stretched visual's axis runs through its bone and the next: no gap at any joint.
void ExpectChainMeets(const PlayerArm& arm, const ArmStretch& look, float tol) {
  for (size_t i = 0; i + 1 < arm.armBones.size(); ++i) {
    const Span s = SpanOf(*look.visuals[i]);
    EXPECT_LT(DistanceToSegment(arm.armBones[i]->position(), s.a, s.b), tol) << "bone " << i;
    EXPECT_LT(DistanceToSegment(arm.armBones[i + 1]->position(), s.a, s.b), tol)
        << "visual " << i << " falls short of bone " << i + 1;
  }
}

// A shoulder at (0.2, 1.5, 0) with the forearm 0.28 below it and the hand 0.25 below that, and
// a rig of n bones each carrying a capsule visual.
class ArmStretchTest : public testing_support::EngineFixture {
 protected:
  PlayerArm& MakeArm(size_t n, float boneScale) {
    SceneObject& body = scene().CreateObject("Body");
    SceneObject& upper = scene().CreateObject("UpperArm", &body.transform());
    upper.transform().SetPosition({0.2f, 1.5f, 0});
    SceneObject& fore = scene().CreateObject("ForeArm", &upper.transform());
    fore.transform().SetLocalPosition({0, -0.28f, 0});
    fore.transform().SetLocalRotation(glm::angleAxis(glm::radians(-70.0f), glm::vec3(1, 0, 0)));
    SceneObject& hand = scene().CreateObject("Hand", &fore.transform());
    hand.transform().SetLocalPosition({0, -0.25f, 0});
    SceneObject& rig = scene().CreateObject("Rig", &body.transform());
    PlayerArm& arm = rig.AddComponent<PlayerArm>();
    ArmStretch& look = rig.AddComponent<ArmStretch>();
    arm.armBone = &upper.transform();
    arm.forearmBone = &fore.transform();
    arm.handBone = &hand.transform();
    arm.isRight = true;
    look.arm = &arm;
    for (size_t i = 0; i < n; ++i) {
      SceneObject& bone = scene().CreateObject("Bone" + std::to_string(i), &rig.transform());
      bone.transform().SetLocalScale(glm::vec3(boneScale));
      SceneObject& visual = scene().CreateObject("Mesh", &bone.transform());
      visual.transform().SetLocalScale(kVisualScale);
      arm.armBones.emplace_back(&bone.transform());
      look.visuals.emplace_back(&visual.transform());
    }
    arm.Init();
    look_ = &look;
    return arm;
  }
  ArmStretch& look() { return *look_; }

 private:
  ArmStretch* look_ = nullptr;
};

TEST_F(ArmStretchTest, EveryVisualSpansToTheNextBoneWithoutMovingABone) {
  const struct Case {
    const char* name;
    size_t n;
    float reach;  // 0: the chain follows the animated arm
    float boneScale;
  } cases[] = {
      {"along the animated arm", 5, 0.0f, 1.0f}, {"a short punch", 5, 0.4f, 1.0f},
      {"a long punch", 5, 2.6f, 1.0f},           {"the longest punch, mid-pulse", 5, 5.0f, 3.0f},
      {"a two-bone chain", 2, 2.6f, 0.5f},       {"a six-bone chain", 6, 1.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    PlayerArm& arm = MakeArm(c.n, c.boneScale);
    if (c.reach > 0.0f) {
      const PunchPath path(arm, true, 1.2f);
      arm.SetArmPosition(arm.armBone->position() + glm::vec3(0, -0.2f, c.reach), path.Function());
    } else {
      arm.SetArmBonesToAnim();
    }
    std::vector<glm::vec3> placed;
    std::vector<glm::quat> turned;
    for (const auto& b : arm.armBones) {
      placed.push_back(b->position());
      turned.push_back(b->rotation());
    }
    look().Stretch();

    ExpectChainMeets(arm, look(), kTol);
    for (size_t i = 0; i < c.n; ++i) {
      EXPECT_EQ(arm.armBones[i]->position(), placed[i]) << "bone " << i << " stays put";
      EXPECT_EQ(arm.armBones[i]->rotation(), turned[i]) << "bone " << i;
      const glm::vec3 size = look().visuals[i]->localScale();
      EXPECT_FLOAT_EQ(size.x, kVisualScale.x) << "visual " << i << " keeps its width";
      EXPECT_FLOAT_EQ(size.z, kVisualScale.z) << "visual " << i;
    }
    // Inner joints lie where a neighbour is full width, past its rounded end.
    for (size_t i = 1; i + 1 < c.n; ++i) {
      const glm::vec3 joint = arm.armBones[i]->position();
      bool inBand = false;
      for (size_t v : {i - 1, i}) {
        const Transform& visual = *look().visuals[v];
        const float along = glm::dot(joint - visual.position(), visual.up());
        inBand = inBand || std::abs(along) <= 0.5f * visual.lossyScale().y + kTol;
      }
      EXPECT_TRUE(inBand) << "joint " << i;
    }
    // The last visual, under the glove, keeps its authored shape on its bone.
    const Transform& last = *look().visuals[c.n - 1];
    EXPECT_EQ(last.localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(last.localScale(), kVisualScale);
  }
}

TEST_F(ArmStretchTest, AOneBoneChainOrAMissingPartLeavesTheRestAlone) {
  PlayerArm& one = MakeArm(1, 1.0f);
  one.SetArmPosition({0.2f, 1.5f, 2.0f}, nullptr);
  look().Stretch();
  EXPECT_EQ(look().visuals[0]->localScale(), kVisualScale);

  PlayerArm& arm = MakeArm(4, 1.0f);
  look().visuals[1] = nullptr;
  arm.armBones[3] = nullptr;
  arm.SetArmPosition({0.2f, 1.5f, 2.0f}, nullptr);
  look().Stretch();
  const Span first = SpanOf(*look().visuals[0]);
  EXPECT_LT(DistanceToSegment(arm.armBones[1]->position(), first.a, first.b), kTol);
  EXPECT_EQ(look().visuals[2]->localScale(), kVisualScale) << "its next bone is missing";

  look().arm = nullptr;
  look().Stretch();  // nothing to dress
}

// The picture scene: the runner and an enemy punching each other, both with the authored rigs.
class ArmSceneTest : public testing_support::EngineFixture {
 protected:
  ArmSceneTest() { app::WireEngine(*engine); }
};

TEST_F(ArmSceneTest, BothFightersArmsMeetInEveryFrameOfTheirPunches) {
  const int index = testing_support::BuildIndexOf(*engine, "scenes/enemy_test.json");
  ASSERT_GE(index, 0);
  engine->LoadSceneImmediate(index);
  std::vector<ArmStretch*> looks;
  scene().FindObjectsOfType(looks);
  ASSERT_EQ(looks.size(), 4u) << "two arms on each fighter";
  // Through the enemy's first punch and the runner's slower one: the fists move every frame, so
  // a look a frame behind its arm would leave gaps.
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1);
    for (const ArmStretch* look : looks) {
      SCOPED_TRACE(look->object().name() + " at frame " + std::to_string(frame));
      ExpectChainMeets(*look->arm, *look, 1e-3f);
    }
    if (HasFailure()) break;
  }
}

}  // namespace
