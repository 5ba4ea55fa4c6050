// Poses: the sample character's skeleton (breathing, run cycle, a muted layer, death varied by a
// float and lying flat, the win's jump with the hands up, arms the game lays after animation),
// and the interface animations, which end at their rest values relative to whatever base the
// element had.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "anim_fixture.h"
#include "platform/anim/humanoid_bone.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"

using namespace platform;

namespace {

/// Lays the right forearm straight every frame after animation, as the game's arms do.
class ArmOverride : public Component {
 public:
  // The path is looked up from this object's own children, so the component belongs on the
  // character's root, above Hips. The rotation is assigned whole, not multiplied onto the present
  // one, so calling this frame after frame gives the same 45 degrees.
  void OnAfterAnimation() override {
    transform()
        .Find("Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightForeArm")
        ->SetLocalRotation(EulerToQuat({0, 0, 45}));
  }
};

/// Degrees between two rotations.
float AngleBetween(glm::quat a, glm::quat b) {
  // A quaternion and its negative are the same rotation, so the sign of the dot is dropped. The
  // cap at 1 matters because rounding can push the dot of two equal rotations slightly over 1,
  // where acos gives NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  // The dot is the cosine of half the angle, hence the doubling: a dot of 0.7071 gives acos 45
  // degrees, so the rotations are 90 degrees apart.
  return glm::degrees(2.0f * std::acos(d));
}

class AnimatorPoseTest : public anim_test::AnimFixture {
 protected:
  // The test framework builds a new fixture for each test, so this registration is repeated under
  // the same name in one process.
  AnimatorPoseTest() { TypeRegistry::Get().RegisterComponent<ArmOverride>("ArmOverride"); }
  SceneObject& Character() { return SceneLoader(scene()).LoadPrefab("character"); }
  // Precondition: the bone exists below the character, since the search result is dereferenced
  // unchecked. The first test establishes that for the whole list of bones.
  static Transform& Bone(SceneObject& c, HumanoidBone b) {
    Transform* found = nullptr;
    Search(c.transform(), HumanoidBoneName(b), found);
    return *found;
  }
  // Depth-first search below `t`; the name of `t` itself is not compared. `found` doubles as
  // result and stop flag, so it must come in null: a non-null value ends the loop before the first
  // child. With duplicate names the first one met on the way down wins.
  static void Search(Transform& t, std::string_view name, Transform*& found) {
    for (int i = 0; i < t.childCount() && !found; ++i) {
      if (t.GetChild(i)->object().name() == name) found = t.GetChild(i);
      if (!found) Search(*t.GetChild(i), name, found);
    }
  }
};

TEST_F(AnimatorPoseTest, TheSampleCharacterBreathesAndRuns) {
  SceneObject& c = Character();
  // Calls Search instead of Bone so that a missing bone stops the test with its name rather than
  // through a null dereference.
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    Transform* t = nullptr;
    Search(c.transform(), HumanoidBoneName(static_cast<HumanoidBone>(b)), t);
    ASSERT_NE(t, nullptr) << HumanoidBoneName(static_cast<HumanoidBone>(b));
  }
  Animator& a = *c.GetComponent<Animator>();
  Transform& chest = Bone(c, HumanoidBone::Chest);
  // Copied before any frame runs, because the animator overwrites the bone afterwards.
  const glm::quat rest = chest.localRotation();
  // Frames last 1/60 s, so this is 0.75 s, and a full breath takes about 3 s. A change to the
  // clip's length shifts the moment sampled here.
  RunFrames(45);  // a quarter of a breath
  EXPECT_EQ(a.currentStateName(0), "Idle");
  EXPECT_GT(AngleBetween(chest.localRotation(), rest), 1.0f);

  a.SetBool("isRunning", true);
  RunFrames(27);  // past the blend, near the top of a stride
  EXPECT_EQ(a.currentStateName(0), "Run");
  const glm::vec3 left = QuatToEuler(Bone(c, HumanoidBone::LeftUpperLeg).localRotation());
  const glm::vec3 right = QuatToEuler(Bone(c, HumanoidBone::RightUpperLeg).localRotation());
  // Brings an angle from 0..360 to -180..180. Legs at 20 and 340 degrees become 20 and -20, which
  // the mirrored comparison below needs; unconverted, it would compare 20 with -340.
  auto signedX = [](glm::vec3 e) { return e.x > 180 ? e.x - 360 : e.x; };
  EXPECT_GT(std::abs(signedX(left)), 10.0f);
  EXPECT_NEAR(signedX(left), -signedX(right), 0.5f) << "the legs swing opposite each other";
}

TEST_F(AnimatorPoseTest, ALayerOfWeightZeroLeavesItsBonesInTheBasePose) {
  SceneObject& attacking = Character();
  SceneObject& muted = Character();
  SceneObject& still = Character();
  // `still` gets no trigger and serves as the reference for the base pose. All three characters
  // run the same frames, so their idle breathing is in step.
  for (SceneObject* o : {&attacking, &muted}) o->GetComponent<Animator>()->SetTrigger("attack");
  muted.GetComponent<Animator>()->SetLayerWeight(1, 0);
  RunFrames(12);
  EXPECT_EQ(muted.GetComponent<Animator>()->currentStateName(1), "AttackRight")
      << "a muted layer still runs its states";
  const auto arm = HumanoidBone::RightUpperArm;
  // Compared exactly, not within a tolerance: a layer of weight zero must add nothing at all, even
  // while its attack state is playing.
  EXPECT_EQ(Bone(muted, arm).localRotation(), Bone(still, arm).localRotation());
  EXPECT_EQ(Bone(muted, HumanoidBone::Chest).localRotation(),
            Bone(still, HumanoidBone::Chest).localRotation());
  EXPECT_GT(AngleBetween(Bone(attacking, arm).localRotation(), Bone(still, arm).localRotation()),
            10.0f);
  EXPECT_EQ(Bone(attacking, HumanoidBone::LeftUpperLeg).localRotation(),
            Bone(still, HumanoidBone::LeftUpperLeg).localRotation())
      << "the attack layer's mask leaves the legs alone";
}

TEST_F(AnimatorPoseTest, DeathFallsAndDieRateVariesTheFall) {
  SceneObject& a = Character();
  SceneObject& b = Character();
  const float restY = Bone(a, HumanoidBone::Hips).localPosition().y;
  // Both floats are set before the trigger and before any frame runs, so the fall starts with its
  // final dieRate. 0 and 1 should give falls that differ clearly in the hips' turn.
  a.GetComponent<Animator>()->SetFloat("dieRate", 0);
  b.GetComponent<Animator>()->SetFloat("dieRate", 1);
  for (SceneObject* o : {&a, &b}) o->GetComponent<Animator>()->SetTrigger("die");
  RunFrames(120);
  EXPECT_EQ(a.GetComponent<Animator>()->currentStateName(0), "Die");
  EXPECT_LT(Bone(a, HumanoidBone::Hips).localPosition().y, restY - 0.5f);
  EXPECT_GT(AngleBetween(Bone(a, HumanoidBone::Hips).localRotation(),
                         Bone(b, HumanoidBone::Hips).localRotation()),
            20.0f);
  // Fallen, whichever way: flat on the ground, neither propped up nor sunk into it.
  for (SceneObject* o : {&a, &b}) {
    // The y part of the up direction is the cosine of its angle to the vertical. Below 0.3 means
    // more than about 72 degrees from upright, and the absolute value accepts a tilt to either
    // side of level.
    EXPECT_LT(std::abs(Bone(*o, HumanoidBone::Chest).up().y), 0.3f) << "the body lies flat";
    // World height, unlike the local hip position above, since the head is judged against the
    // ground at 0.
    const float head = Bone(*o, HumanoidBone::Head).position().y;
    EXPECT_GT(head, 0.0f);
    EXPECT_LT(head, 0.4f);
  }
}

TEST_F(AnimatorPoseTest, TheWinJumpsWithBothHandsAboveTheHead) {
  SceneObject& c = Character();
  const float restFoot = Bone(c, HumanoidBone::LeftFoot).position().y;
  c.GetComponent<Animator>()->SetTrigger("win");
  RunFrames(12 + 27);  // the blend in, then near the top of the first jump
  EXPECT_EQ(c.GetComponent<Animator>()->currentStateName(0), "Win");
  // Both feet are tested, so a single lifted leg cannot pass for a jump.
  EXPECT_GT(Bone(c, HumanoidBone::LeftFoot).position().y, restFoot + 0.15f) << "off the ground";
  EXPECT_GT(Bone(c, HumanoidBone::RightFoot).position().y, restFoot + 0.15f);
  // Read on the same frame as the hands, so the height of the jump raises both sides of the
  // comparison equally.
  const float head = Bone(c, HumanoidBone::Head).position().y;
  EXPECT_GT(Bone(c, HumanoidBone::LeftHand).position().y, head);
  EXPECT_GT(Bone(c, HumanoidBone::RightHand).position().y, head);
}

TEST_F(AnimatorPoseTest, ArmsLaidAfterAnimationWinAndDoNotAccumulate) {
  SceneObject& laid = Character();
  SceneObject& plain = Character();
  ArmOverride& hook = laid.AddComponent<ArmOverride>();
  for (SceneObject* o : {&laid, &plain}) o->GetComponent<Animator>()->SetBool("isRunning", true);
  RunFrames(20);
  const auto fore = HumanoidBone::RightForeArm;
  // Exact equality shows the hook ran after the animator had written the run pose; in the other
  // order the animation's own forearm rotation would be seen here.
  EXPECT_EQ(Bone(laid, fore).localRotation(), EulerToQuat({0, 0, 45}));
  hook.SetEnabled(false);
  // One frame must be enough to lose the laid rotation. `plain` has run the same frames, so it
  // shows the pose the animation alone gives at this moment.
  RunFrames(1);
  EXPECT_EQ(Bone(laid, fore).localRotation(), Bone(plain, fore).localRotation())
      << "the pose is written from the rest pose, not on top of what the game wrote";
}

// Interface animations on an element whose own scale, turn and alpha are not the defaults.
struct UiCase {
  const char* controller;
  const char* trigger;  // or a bool set true when `boolValue` is given
  int boolValue;        // -1: `trigger` is a trigger
  const char* then;     // a second trigger once the first has played a while, or nullptr
  // With the base of 2 used below, a factor of 1 expects 2, and the 0 of a lone "hide" expects 0.
  float scale;          // the end scale as a factor of the base
  float alpha;          // the end alpha as a factor of the base
};

TEST_F(AnimatorPoseTest, InterfaceAnimationsEndAtTheirRestValues) {
  const UiCase cases[] = {
      {"ui_pop_animator", "pop", -1, nullptr, 1, 1},
      {"ui_purchase_animator", "purchase", -1, nullptr, 1, 1},
      {"ui_panel_animator", "show", -1, nullptr, 1, 1},
      {"ui_panel_animator", "hide", -1, nullptr, 0, 0},
      {"ui_panel_animator", "hide", -1, "show", 1, 1},
      {"ui_slot_animator", "reminder", -1, nullptr, 1, 1},
      {"ui_slot_animator", "shake", -1, "idle", 1, 1},
      {"button_animator", "takeDamage", -1, nullptr, 1, 1},
      {"bag_animator", "takeDamage", -1, nullptr, 1, 1},
      {"ui_transition_animator", "on", 1, nullptr, 1, 1},
      {"ui_hand_animator", "isHolding", 1, nullptr, 1, 1},
  };
  // Deliberately not 1: an animation that wrote absolute values would end at scale 1 instead of 2,
  // and with no turn instead of 10 degrees.
  const glm::vec3 baseScale{2, 2, 2};
  const glm::quat baseTurn = EulerToQuat({0, 0, 10});
  for (const UiCase& k : cases) {
    // `then` may be null, and building a string from a null pointer is undefined, hence the check.
    SCOPED_TRACE(std::string(k.controller) + " " + k.trigger +
                 (k.then ? std::string(" then ") + k.then : ""));
    SceneObject& o = scene().CreateObject("Element");
    o.transform().SetLocalScale(baseScale);
    o.transform().SetLocalRotation(baseTurn);
    Image& image = o.AddComponent<Image>();
    image.SetColor({1, 1, 1, 0.8f});
    Animator& a = o.AddComponent<Animator>();
    a.SetController(&engine->dataAssets().Get<AnimatorController>(k.controller));
    RunFrames(2);
    if (k.boolValue < 0) {
      a.SetTrigger(k.trigger);
    } else {
      a.SetBool(k.trigger, k.boolValue != 0);
    }
    // Keeps the largest departure seen on any of the 20 frames, because an animation may already
    // be back at its base by the last one. Scale, turn and alpha share one number, so a change in
    // one of them is enough. Degrees are divided by 10: a turn of 0.1 degree counts as 0.01.
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
      RunFrames(1);
      moved = std::max({moved, glm::length(o.transform().localScale() - baseScale),
                        AngleBetween(o.transform().localRotation(), baseTurn) / 10.0f,
                        std::abs(image.color().a - 0.8f)});
    }
    EXPECT_GT(moved, 0.01f) << "the animation shows";
    // Fires 20 frames in, a third of a second after the first trigger. This is how "hide" followed
    // by "show" is checked to come back to the full base.
    if (k.then) a.SetTrigger(k.then);
    RunFrames(90);
    const glm::vec3 s = o.transform().localScale();
    EXPECT_NEAR(s.x, baseScale.x * k.scale, 1e-4f);
    EXPECT_NEAR(s.y, baseScale.y * k.scale, 1e-4f);
    EXPECT_NEAR(s.z, baseScale.z * k.scale, 1e-4f);
    // The turn has no factor in the table: even a hidden panel must end at its own 10 degrees.
    EXPECT_LT(AngleBetween(o.transform().localRotation(), baseTurn), 0.01f);
    EXPECT_NEAR(image.color().a, 0.8f * k.alpha, 1e-4f);
    scene().Destroy(o);
  }
}

TEST_F(AnimatorPoseTest, TheOnBoolDrivesTheTransitionInAndOut) {
  SceneObject& o = scene().CreateObject("Circle");
  Animator& a = o.AddComponent<Animator>();
  a.SetController(&engine->dataAssets().Get<AnimatorController>("ui_transition_animator"));
  // The bool is still false here, so the default behaviour alone has to shrink the circle from its
  // base scale of 1 to nothing.
  RunFrames(60);
  EXPECT_NEAR(o.transform().localScale().x, 0, 1e-4f) << "a new level opens: the circle is gone";
  a.SetBool("on", true);
  RunFrames(60);
  // "Closing" is the state in which the circle is at full size, not the one in which it vanishes.
  EXPECT_EQ(a.currentStateName(0), "Closing");
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-4f);
  a.SetBool("on", false);
  RunFrames(60);
  EXPECT_NEAR(o.transform().localScale().x, 0, 1e-4f);
}

TEST_F(AnimatorPoseTest, AScaleTheGameSetsBecomesTheBaseAPopReturnsTo) {
  SceneObject& o = scene().CreateObject("Counter");
  Animator& a = o.AddComponent<Animator>();
  a.SetController(&engine->dataAssets().Get<AnimatorController>("ui_pop_animator"));
  // Lets the animator run with the original scale of 1 first, so the write below has to replace a
  // base already in use.
  RunFrames(3);
  o.transform().SetLocalScale({3, 3, 3});  // a tween or game code
  RunFrames(3);
  // An idle animator must leave the new scale alone; writing back its old base would show here as
  // 1.
  EXPECT_EQ(o.transform().localScale(), glm::vec3(3));
  a.SetTrigger("pop");
  RunFrames(9);
  // The pop works as a factor on the new base: 3.2 is about 1.07 times 3.
  EXPECT_GT(o.transform().localScale().x, 3.2f);
  RunFrames(30);
  EXPECT_NEAR(o.transform().localScale().x, 3, 1e-5f);
}

}  // namespace
