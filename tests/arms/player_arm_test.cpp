// The arm rig: both placements on a hand-made skeleton (fractions along the arm, the bend and its
// side, facing the aim point), the punch direction, the bone pulse, and the character's arms laid
// after its animator posed them, each frame from that frame's pose alone.
#include "arms/player_arm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what, size_t i) {
  EXPECT_NEAR(a.x, b.x, kTol) << what << " bone " << i;
  EXPECT_NEAR(a.y, b.y, kTol) << what << " bone " << i;
  EXPECT_NEAR(a.z, b.z, kTol) << what << " bone " << i;
}

// An upper arm at (0.2, 1.5, 0) hanging down, a forearm 0.3 below it and the hand 0.25 below
// that, with an arm rig of n chain bones.
class PlayerArmTest : public testing_support::EngineFixture {
 protected:
  PlayerArm& MakeArm(size_t n, bool isRight, float x = 0.2f) {
    SceneObject& body = scene().CreateObject("Body");
    SceneObject& upper = scene().CreateObject("UpperArm", &body.transform());
    upper.transform().SetPosition({x, 1.5f, 0});
    SceneObject& fore = scene().CreateObject("ForeArm", &upper.transform());
    fore.transform().SetLocalPosition({0, -0.3f, 0});
    SceneObject& hand = scene().CreateObject("Hand", &fore.transform());
    hand.transform().SetLocalPosition({0, -0.25f, 0});
    SceneObject& rig = scene().CreateObject("Rig", &body.transform());
    PlayerArm& arm = rig.AddComponent<PlayerArm>();
    arm.armBone = &upper.transform();
    arm.forearmBone = &fore.transform();
    arm.handBone = &hand.transform();
    arm.isRight = isRight;
    for (size_t i = 0; i < n; ++i) {
      SceneObject& bone = scene().CreateObject("Bone" + std::to_string(i), &rig.transform());
      bone.transform().SetLocalScale(glm::vec3(0.5f + 0.1f * static_cast<float>(i)));
      arm.armBones.emplace_back(&bone.transform());
    }
    arm.Init();
    return arm;
  }
};

TEST_F(PlayerArmTest, InitMakesZeroArraysAndKeepsEachBonesScale) {
  PlayerArm& arm = MakeArm(3, true);
  ASSERT_EQ(arm.scales.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(arm.offsets[i], glm::vec3(0.0f));
    EXPECT_EQ(arm.posses[i], glm::vec3(0.0f));
    EXPECT_EQ(arm.offsetTargets[i], glm::vec3(0.0f));
    EXPECT_EQ(arm.scales[i], glm::vec3(0.5f + 0.1f * static_cast<float>(i)));
  }
}

TEST_F(PlayerArmTest, LaysTheChainAlongTheAnimatedArm) {
  // Fractions along the upper arm (from armBone to forearmBone), then along the forearm.
  struct Case {
    size_t n;
    std::vector<float> upper, fore;
  };
  const Case cases[] = {
      {5, {0.0f, 0.4f, 0.8f}, {0.0f, 0.4f}},
      {4, {0.0f, 0.5f}, {0.0f, 0.5f}},
      {6, {0.0f, 1.0f / 3, 2.0f / 3}, {0.0f, 1.0f / 3, 2.0f / 3}},
      {1, {0.0f}, {}},
      {3, {0.0f, 2.0f / 3}, {0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    PlayerArm& arm = MakeArm(c.n, true);
    arm.SetArmBonesToAnim();
    const glm::vec3 a = arm.armBone->position(), f = arm.forearmBone->position(),
                    h = arm.handBone->position();
    size_t i = 0;
    for (float s : c.upper) {
      ExpectNear(arm.armBones[i]->position(), a + (f - a) * s, "upper", i);
      ++i;
    }
    for (float s : c.fore) {
      ExpectNear(arm.armBones[i]->position(), f + (h - f) * s, "fore", i);
      ++i;
    }
    EXPECT_EQ(i, c.n);
  }
}

TEST_F(PlayerArmTest, AnimatedChainBlendsTheBoneRotations) {
  PlayerArm& arm = MakeArm(5, true);
  const glm::quat up = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
  const glm::quat fore = glm::angleAxis(glm::radians(-50.0f), glm::vec3(0, 0, 1));
  arm.armBone->SetRotation(up);
  arm.forearmBone->SetRotation(fore);
  arm.handBone->SetRotation(glm::quat(1, 0, 0, 0));
  arm.SetArmBonesToAnim();
  const glm::quat expected = glm::normalize(glm::lerp(up, fore, 0.4f));
  const glm::quat got = arm.armBones[1]->rotation();
  EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, kTol);
  EXPECT_NEAR(std::abs(glm::dot(arm.armBones[0]->rotation(), up)), 1.0f, kTol);
  EXPECT_NEAR(std::abs(glm::dot(arm.armBones[3]->rotation(), fore)), 1.0f, kTol);
}

TEST_F(PlayerArmTest, ZeroBendPutsTheBonesOnTheLineToThePointAndTheLastFacesIt) {
  PlayerArm& arm = MakeArm(5, true);
  const glm::vec3 pos{0.5f, 1.4f, 1.2f};
  arm.SetArmPosition(pos, [](float) { return 0.0f; });
  const glm::vec3 base = arm.armBone->position();
  for (size_t i = 0; i < 5; ++i) {
    ExpectNear(arm.armBones[i]->position(), base + (pos - base) * (static_cast<float>(i) / 5.0f),
               "line", i);
  }
  // The chain runs along its bones' up axes; the last bone's up points at the aim point.
  for (size_t i = 1; i < 5; ++i) {
    const glm::vec3 next = i + 1 < 5 ? arm.armBones[i + 1]->position() : pos;
    ExpectNear(arm.armBones[i]->up(), glm::normalize(next - arm.armBones[i]->position()), "up", i);
  }
  // Bone 0 takes the upper arm's rotation, turned so its forward takes its up's place.
  ExpectNear(arm.armBones[0]->up(), arm.armBone->forward(), "first up", 0);
  ExpectNear(arm.armBones[0]->forward(), -arm.armBone->up(), "first forward", 0);
}

TEST_F(PlayerArmTest, BendPeaksPastTheMiddleAndGoesToOppositeSidesForLeftAndRight) {
  PlayerArm& right = MakeArm(5, true);
  PlayerArm& left = MakeArm(5, false);
  std::vector<float> seen;
  const std::function<float(float)> xFunc = [&seen](float x) {
    seen.push_back(x);
    return 0.1f * (3.0f - x);
  };
  const glm::vec3 pos{0.2f, 1.5f, 1.0f};
  right.SetArmPosition(pos, xFunc);
  EXPECT_EQ(seen, (std::vector<float>{3, 2, 1, 0, 1})) << "|i - 1 - n div 2|";
  left.SetArmPosition(pos, xFunc);
  const glm::vec3 base = right.armBone->position();
  for (size_t i = 0; i < 5; ++i) {
    const float bend = 0.1f * (3.0f - std::abs(static_cast<float>(i) - 3.0f));
    const glm::vec3 onLine = base + (pos - base) * (static_cast<float>(i) / 5.0f);
    ExpectNear(right.armBones[i]->position(), onLine + glm::vec3(bend, 0, 0), "right", i);
    ExpectNear(left.armBones[i]->position(), onLine - glm::vec3(bend, 0, 0), "left", i);
  }
}

TEST_F(PlayerArmTest, OneBoneSitsAtTheShoulderBentByTheCurveAtOneAndFacesThePoint) {
  PlayerArm& arm = MakeArm(1, true);
  const glm::vec3 pos{0.2f, 1.5f, 2.0f};
  arm.SetArmPosition(pos, [](float x) { return 0.05f * x; });
  const glm::vec3 expected = arm.armBone->position() + glm::vec3(0.05f, 0, 0);
  ExpectNear(arm.armBones[0]->position(), expected, "single", 0);
  ExpectNear(arm.armBones[0]->up(), glm::normalize(pos - expected), "single up", 0);
}

TEST_F(PlayerArmTest, NotANumberBendCountsAsZeroAndOffsetsAreAdded) {
  PlayerArm& arm = MakeArm(3, true);
  arm.offsets[1] = {0, 0.25f, 0};
  const glm::vec3 pos{0.2f, 1.5f, 0.9f};
  arm.SetArmPosition(pos, [](float) { return std::numeric_limits<float>::quiet_NaN(); });
  const glm::vec3 base = arm.armBone->position();
  ExpectNear(arm.armBones[1]->position(), base + (pos - base) / 3.0f + glm::vec3(0, 0.25f, 0),
             "offset", 1);
  ExpectNear(arm.armBones[2]->position(), base + (pos - base) * (2.0f / 3.0f), "nan", 2);
}

TEST_F(PlayerArmTest, BonesAtOnePointGetTheIdentityLook) {
  PlayerArm& arm = MakeArm(2, true);
  // The aim point is the shoulder: bone 1 stands on it, so its look is the identity.
  arm.SetArmPosition(arm.armBone->position(), [](float) { return 0.0f; });
  const glm::quat alongUp = LookRotation({0, -1, 0}, {0, 0, 1});
  EXPECT_NEAR(std::abs(glm::dot(arm.armBones[1]->rotation(), alongUp)), 1.0f, kTol);
}

TEST_F(PlayerArmTest, DirectionIsTheLastBoneMinusTheOneBefore) {
  PlayerArm& arm = MakeArm(4, true);
  arm.SetArmPosition({0.2f, 1.5f, 2.0f}, [](float) { return 0.0f; });
  const glm::vec3 dir = arm.GetDir();
  ExpectNear(dir, arm.armBones[3]->position() - arm.armBones[2]->position(), "dir", 3);
  EXPECT_NEAR(dir.z, 2.0f / 4.0f, kTol) << "a quarter of the way to the point, not normalised";

  PlayerArm& one = MakeArm(1, true);
  EXPECT_EQ(one.GetDir(), glm::vec3(0.0f));
  PlayerArm& none = MakeArm(0, true);
  none.SetArmBonesToAnim();
  none.SetArmPosition({0, 0, 1}, nullptr);
  EXPECT_EQ(none.GetDir(), glm::vec3(0.0f));
}

TEST_F(PlayerArmTest, OffsetsSwitchOnAndOff) {
  PlayerArm& arm = MakeArm(2, true);
  arm.StartOffsets(nullptr);
  EXPECT_TRUE(arm.isOffsetActive);
  arm.StopOffsets();
  EXPECT_FALSE(arm.isOffsetActive);
}

TEST_F(PlayerArmTest, PulseRunsFromShoulderToHandAndEndsAtEachBonesScale) {
  PlayerArm& arm = MakeArm(5, true);
  RunFrames(1);
  arm.OnUpgraded();
  // Per bone: the first frame its scale leaves rest, the frame it peaks, the frame it is back.
  std::vector<int> start(5, -1), peak(5, -1), back(5, -1);
  for (int frame = 1; frame <= 40; ++frame) {
    RunFrames(1);
    for (size_t i = 0; i < 5; ++i) {
      const float s = arm.armBones[i]->localScale().x / arm.scales[i].x;
      if (start[i] < 0 && s > 1.0f + kTol) start[i] = frame;
      if (peak[i] < 0 && std::abs(s - PlayerArm::kPulseScale) < kTol) peak[i] = frame;
      if (start[i] >= 0 && back[i] < 0 && std::abs(s - 1.0f) < kTol) back[i] = frame;
    }
  }
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("bone " + std::to_string(i));
    ASSERT_GE(start[i], 0);
    // 7 per second at 60 Hz: t reaches 1 on the 9th frame of each half.
    EXPECT_EQ(peak[i] - start[i], 8);
    EXPECT_EQ(back[i] - peak[i], 9);
    EXPECT_EQ(arm.armBones[i]->localScale(), arm.scales[i]);
  }
  // 0.025 s per bone from the call: the shoulder's wait of 0 ends at the next frame, the hand's
  // 0.1 s six frames later.
  EXPECT_EQ(start[0], 1);
  EXPECT_EQ(start[4], 6);
}

TEST_F(PlayerArmTest, ASecondPulseRunsAlongsideTheFirst) {
  PlayerArm& arm = MakeArm(1, true);
  RunFrames(1);
  arm.OnUpgraded();
  RunFrames(5);
  arm.OnUpgraded();
  RunFrames(12);  // the first has ended, the second is on its way back
  EXPECT_GT(arm.armBones[0]->localScale().x, arm.scales[0].x);
  RunFrames(10);
  EXPECT_EQ(arm.armBones[0]->localScale(), arm.scales[0]);
}

// Lays the character's arms after animation each frame: the right one towards a point while
// `aim` is set, the left one along its animation.
class ArmDriver : public Component {
 public:
  void OnAfterAnimation() override {
    const glm::quat before = right->forearmBone->localRotation();
    if (aim) {
      right->SetArmPosition(*aim, xFunc);
    } else {
      right->SetArmBonesToAnim();
    }
    left->SetArmBonesToAnim();
    animatedBoneKept = animatedBoneKept && right->forearmBone->localRotation() == before;
  }
  Ref<PlayerArm> right, left;
  bool animatedBoneKept = true;
  std::optional<glm::vec3> aim;
  std::function<float(float)> xFunc = [](float x) { return 0.02f - 0.01f * x; };
};

class CharacterArmsTest : public testing_support::EngineFixture {
 protected:
  CharacterArmsTest() {
    TypeRegistry::Get().RegisterComponent<ArmDriver>("ArmDriver");
    SceneObject& character = SceneLoader(scene()).LoadPrefab("character");
    right = character.transform().Find("RightArmRig")->object().GetComponent<PlayerArm>();
    left = character.transform().Find("LeftArmRig")->object().GetComponent<PlayerArm>();
    animator = character.GetComponent<Animator>();
    right->Init();
    left->Init();
    driver = &character.AddComponent<ArmDriver>();
    driver->right = right;
    driver->left = left;
  }

  // Where the chain lies along this frame's animated arm (five bones: 0, 0.4, 0.8 | 0, 0.4).
  static void ExpectLaidAlongAnimation(const PlayerArm& arm, int frame) {
    const glm::vec3 a = arm.armBone->position(), f = arm.forearmBone->position(),
                    h = arm.handBone->position();
    const glm::vec3 expected[] = {a, a + (f - a) * 0.4f, a + (f - a) * 0.8f, f, f + (h - f) * 0.4f};
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      ExpectNear(arm.armBones[i]->position(), expected[i], arm.isRight ? "right" : "left", i);
    }
  }

  PlayerArm* right = nullptr;
  PlayerArm* left = nullptr;
  Animator* animator = nullptr;
  ArmDriver* driver = nullptr;
};

TEST_F(CharacterArmsTest, TheCharacterHasTwoFiveBoneArmsOnItsAnimatedBones) {
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(right->isRight);
  EXPECT_FALSE(left->isRight);
  for (PlayerArm* arm : {right, left}) {
    ASSERT_EQ(arm->armBones.size(), 5u);
    const std::string side = arm->isRight ? "Right" : "Left";
    EXPECT_EQ(arm->armBone->object().name(), side + "UpperArm");
    EXPECT_EQ(arm->forearmBone->object().name(), side + "ForeArm");
    EXPECT_EQ(arm->handBone->object().name(), side + "Hand");
    for (const auto& bone : arm->armBones) EXPECT_TRUE(bone);
  }
}

TEST_F(CharacterArmsTest, EachFrameTheChainFollowsThatFramesPoseAndKeepsNothingOfThePrevious) {
  animator->SetBool("isRunning", true);
  std::vector<glm::vec3> handPositions;
  for (int frame = 0; frame < 40; ++frame) {
    // A punch from frame 10 to 19 reaches for a point ahead; before and after, the arm follows
    // its animation.
    if (frame == 10) driver->aim = glm::vec3(0.3f, 1.4f, 1.5f);
    if (frame == 20) driver->aim.reset();
    RunFrames(1);
    handPositions.push_back(right->handBone->position());
    ExpectLaidAlongAnimation(*left, frame);
    if (!driver->aim) ExpectLaidAlongAnimation(*right, frame);
  }
  // The run swings the animated arm, so the chain really moved with it.
  EXPECT_GT(glm::length(handPositions[30] - handPositions[25]), 1e-3f);
}

TEST_F(CharacterArmsTest, TheRigWritesOnlyItsChainNotTheAnimatedBones) {
  animator->SetBool("isRunning", true);
  driver->aim = glm::vec3(0.3f, 1.4f, 1.5f);
  RunFrames(5);
  driver->aim.reset();
  RunFrames(5);
  EXPECT_TRUE(driver->animatedBoneKept);
}

}  // namespace
