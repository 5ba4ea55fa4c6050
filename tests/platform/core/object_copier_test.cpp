// Instantiate: a deep copy whose references into the copied tree point at the copies while
// references outside it are kept; OnCreate sees the remapped references; Refs to a copy test
// false once it is destroyed.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Registers the component types these tests copy and restarts the Probe count. The tests build a
// template by hand in the scene, instantiate it and compare the copy with the template and with
// objects outside it.
class InstantiateTest : public testing_support::CoreFixture {
 protected:
  InstantiateTest() {
    RegisterReflectionTestTypes();
    // The count is static and outlives a test, so without this reset the expected totals would
    // depend on which tests ran earlier.
    Probe::created = 0;
  }
};

TEST_F(InstantiateTest, RemapsInternalReferencesAndKeepsExternalOnes) {
  SceneObject& outside = scene().CreateObject("Outside");
  Target& outsideTarget = outside.AddComponent<Target>();

  SceneObject& tpl = scene().CreateObject("Template");
  tpl.SetLayer(5);
  tpl.transform().SetLocalPosition({1, 2, 3});
  SceneObject& arm = scene().CreateObject("Arm", &tpl.transform());
  arm.transform().SetLocalScale({2, 2, 2});
  // The arm is inactive and its gadget is disabled further down. They are separate flags, and the
  // copy must carry over both.
  arm.SetActive(false);
  Target& armTarget = arm.AddComponent<Target>();
  Gadget& g = tpl.AddComponent<Gadget>();
  Gadget& armGadget = arm.AddComponent<Gadget>();
  armGadget.SetEnabled(false);

  g.count = 42;
  g.label = "copied";
  g.mood = Mood::Angry;
  g.tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
  g.curve = EasingCurve({{0, 0, 1, 1}, {1, 1, 0, 0}});
  g.step.weights = {1, 2};
  g.steps = {Step{3, 4, {5}}};
  g.bits = {true, false};
  g.sprite.name = "icon";
  g.anchor = &arm.transform();  // inside
  g.peer = &armGadget;          // inside
  g.other = &outside;           // outside
  g.target = &outsideTarget;    // outside
  // One list holds a reference into the tree and one out of it, so the choice to remap has to be
  // made for each element.
  g.points = {&tpl.transform(), &outside.transform()};
  // The call's target lies inside the tree, so it must be remapped even though it is held as a
  // plain Ref<Object> within an event.
  g.onFire.AddCall({Ref<Object>(&armTarget), "Hit", {}});
  // The reverse mix: the target is outside and stays, while the last argument refers to the arm
  // and must change. It follows four plain values, hence index 4 in the check below.
  g.onFire.AddCall(
      {Ref<Object>(&outsideTarget), "Add", {1, 2.0f, true, std::string("s"), Ref<Object>(&arm)}});

  SceneObject& copy = scene().Instantiate(tpl);
  // These checks are ASSERTs because the code below dereferences the pointers; going on after a
  // failure would crash the test run.
  ASSERT_NE(&copy, &tpl);
  Transform* copyArm = copy.transform().Find("Arm");
  ASSERT_NE(copyArm, nullptr);
  auto* cg = copy.GetComponent<Gadget>();
  auto* cArmGadget = copyArm->object().GetComponent<Gadget>();
  ASSERT_NE(cg, nullptr);
  ASSERT_NE(cArmGadget, nullptr);

  // The copy takes the template's name unchanged, with no suffix added.
  EXPECT_EQ(copy.name(), "Template");
  EXPECT_EQ(copy.layer(), 5);
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copyArm->localScale(), glm::vec3(2));
  EXPECT_FALSE(copyArm->object().activeSelf());
  EXPECT_FALSE(cArmGadget->enabled());

  EXPECT_EQ(cg->count, 42);
  EXPECT_EQ(cg->label, "copied");
  EXPECT_EQ(cg->mood, Mood::Angry);
  EXPECT_EQ(cg->tint, g.tint);
  EXPECT_EQ(cg->curve.keys().size(), 2u);
  EXPECT_EQ(cg->step.weights, g.step.weights);
  ASSERT_EQ(cg->steps.size(), 1u);
  EXPECT_EQ(cg->steps[0].weights, std::vector<float>{5});
  EXPECT_EQ(cg->bits, g.bits);
  EXPECT_EQ(cg->sprite.name, "icon");

  EXPECT_EQ(cg->anchor.get(), copyArm) << "a reference into the tree points at the copy";
  EXPECT_EQ(cg->peer.get(), cArmGadget);
  EXPECT_EQ(cg->other.get(), &outside) << "a reference outside the tree is kept";
  EXPECT_EQ(cg->target.get(), &outsideTarget);
  ASSERT_EQ(cg->points.size(), 2u);
  EXPECT_EQ(cg->points[0].get(), &copy.transform());
  EXPECT_EQ(cg->points[1].get(), &outside.transform());

  ASSERT_EQ(cg->onFire.calls().size(), 2u);
  EXPECT_EQ(cg->onFire.calls()[0].target.get(), copyArm->object().GetComponent<Target>());
  EXPECT_EQ(cg->onFire.calls()[1].target.get(), &outsideTarget);
  EXPECT_EQ(std::get<Ref<Object>>(cg->onFire.calls()[1].args[4]).get(), &copyArm->object());

  // Remapping must write to the copy alone. If it reached the template, this anchor would now
  // point at the copied arm.
  EXPECT_EQ(g.anchor.get(), &arm.transform()) << "the original is untouched";
  EXPECT_EQ(g.onFire.calls()[0].target.get(), &armTarget);
}

TEST_F(InstantiateTest, OnCreateSeesRemappedReferences) {
  SceneObject& tpl = scene().CreateObject("Tpl");
  SceneObject& child = scene().CreateObject("Child", &tpl.transform());
  // The template's probe gets its reference only after AddComponent has returned, so it cannot
  // show what OnCreate sees. The copy can, because its value comes from the template.
  tpl.AddComponent<Probe>().watch = &child.transform();
  ASSERT_EQ(Probe::created, 1);

  // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
  SceneObject& copy = scene().Instantiate(tpl, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
  auto* probe = copy.GetComponent<Probe>();
  // Exactly one more than before: the copy's probe is created once and the template's is not
  // created again.
  EXPECT_EQ(Probe::created, 2);
  EXPECT_TRUE(probe->watchSetAtCreate);
  EXPECT_EQ(probe->watch.get(), copy.transform().Find("Child"));
  EXPECT_EQ(copy.transform().position(), glm::vec3(0, 0, 5));
}

TEST_F(InstantiateTest, RefToACopyIsFalseAfterDestroy) {
  SceneObject& tpl = scene().CreateObject("Tpl");
  tpl.AddComponent<Gadget>();
  // A Ref, unlike the reference Instantiate returns, can still be tested after the object is gone.
  Ref<SceneObject> deferred(&scene().Instantiate(tpl));
  SceneObject& second = scene().Instantiate(tpl);
  Ref<Gadget> now(second.GetComponent<Gadget>());
  Ref<Transform> nowTransform(&second.transform());

  scene().Destroy(*deferred);
  EXPECT_TRUE(deferred) << "Destroy takes effect at the end of the frame";
  // The end of this frame is when the deferred destroy is carried out.
  RunFrames(1);
  EXPECT_FALSE(deferred);

  // Needs no frame. From here on `second` dangles, and only the Refs to its parts may be used.
  scene().DestroyImmediate(second);
  EXPECT_FALSE(now);
  EXPECT_FALSE(nowTransform);
  EXPECT_TRUE(tpl.GetComponent<Gadget>()) << "the template lives on";
}

// Deliberately never registered; giving it a registration anywhere would defeat the test below.
class Unregistered : public Component {};

TEST_F(InstantiateTest, AnUnregisteredComponentIsRefusedWhenAdded) {
  // A type no data file, copy or system could see must not slip in unnoticed.
  SceneObject& tpl = scene().CreateObject("Tpl");
  EXPECT_THROW(tpl.AddComponent<Unregistered>(), std::logic_error);
  // The refused add must leave no half-added component. The list is empty although every object
  // has a transform, so the transform is not counted in it.
  EXPECT_TRUE(tpl.components().empty());
  tpl.AddComponent<Gadget>().count = 3;
  SceneObject& copy = scene().Instantiate(tpl);
  // The object stays usable after the refusal, and the copy carries just the gadget.
  EXPECT_EQ(copy.components().size(), 1u);
  EXPECT_EQ(copy.GetComponent<Gadget>()->count, 3);
}

}  // namespace

// Placing the copy inside the tree being copied is the risky case: a walk that saw the new copy
// among the children would copy it as well. It is tried directly under the original and under its
// child.
TEST_F(InstantiateTest, ACopyPlacedInsideItsOwnOriginalCopiesTheOriginalTreeOnly) {
  for (bool underChild : {false, true}) {
    SceneObject& tpl = scene().CreateObject("Tpl");
    SceneObject& arm = scene().CreateObject("Arm", &tpl.transform());
    tpl.AddComponent<Gadget>().anchor = &arm.transform();
    Transform* parent = underChild ? &arm.transform() : &tpl.transform();
    // Under the root this is 1, the arm, and becomes 2; under the arm it is 0 and becomes 1.
    const int childrenBefore = parent->childCount();

    SceneObject& copy = scene().Instantiate(tpl, parent);
    EXPECT_EQ(copy.transform().parent(), parent) << underChild;
    EXPECT_EQ(parent->childCount(), childrenBefore + 1) << underChild;
    // The ASSERT also guards GetChild(0) below.
    ASSERT_EQ(copy.transform().childCount(), 1) << underChild << ": only the original's own child";
    Transform* copyArm = copy.transform().GetChild(0);
    EXPECT_EQ(copyArm->object().name(), "Arm");
    // When the copy hangs under the original arm, the copied arm must still be childless, or the
    // copy would contain itself.
    EXPECT_EQ(copyArm->childCount(), 0) << underChild;
    // The gadget on the original refers to the original arm, so this also shows that remapping
    // works when the copy's parent belongs to the source tree.
    EXPECT_EQ(copy.GetComponent<Gadget>()->anchor.get(), copyArm);
  }
}
