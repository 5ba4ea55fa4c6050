// Scene objects: lookups, destruction and Ref liveness, keeping across loads.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// Not a Component itself, so finding it by type depends on the component's other base classes.
class IDamagableLike {
 public:
  virtual ~IDamagableLike() = default;
  virtual float hp() const = 0;
};

// The interface is the second base, so a pointer to it need not equal the component's address and
// lookups have to convert it properly.
class Target : public Component, public IDamagableLike {
 public:
  float hp() const override { return 3; }
};

class Marker : public Component {
 public:
  // Kept per instance; a test may read it after an immediate destroy, but only until the frame
  // ends and the memory goes.
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

// Leaves something behind when it goes, as a block that drops a coin does.
class Dropper : public Component {
 public:
  void OnDestroy() override { object().scene().CreateObject("Dropped"); }
};

// Tries to leave more of itself behind on its own object when it goes, which is refused.
class Grower : public Component {
 public:
  static constexpr int kTries = 16;  // enough to move the object's component list in memory
  void OnDestroy() override {
    for (int i = 0; i < kTries; ++i) object().AddComponent<Marker>();
  }
};

std::vector<std::string> gLife;  // outside the components: read after their memory is gone

// Records its hooks by object name, and can pass destruction on to others from its OnDestroy.
class Lifecycle : public Component {
 public:
  // Counts destructor runs, which is the moment the memory goes, separately from OnDestroy.
  // Static, since no instance is left to ask.
  static inline int freed = 0;
  // Left empty unless a test links them; get() is then null and nothing is passed on. The same
  // holds if the target has already gone.
  Ref<SceneObject> nextObject;
  Ref<Marker> nextComponent;
  ~Lifecycle() override { ++freed; }
  void OnCreate() override { gLife.push_back(object().name() + ".create"); }
  void OnDestroy() override {
    gLife.push_back(object().name() + ".destroy");
    // This asks for a deferred destroy while a flush may already be under way, so the flush has to
    // pick up requests that arrive during it.
    if (SceneObject* o = nextObject.get()) object().scene().Destroy(*o);
    if (Marker* m = nextComponent.get()) object().scene().Destroy(*m);
  }
};

class SceneTest : public testing_support::CoreFixture {
 protected:
  // Both records live outside the components and carry over from earlier tests.
  SceneTest() {
    gLife.clear();
    Lifecycle::freed = 0;
  }
};

TEST_F(SceneTest, LookupsFindComponentsInterfacesParentsAndChildren) {
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& child = scene().CreateObject("Child", &root.transform());
  Target& t = child.AddComponent<Target>();
  Marker& m = root.AddComponent<Marker>();

  EXPECT_EQ(child.GetComponent<Target>(), &t);
  EXPECT_EQ(child.GetComponent<IDamagableLike>(), &t);
  // The search goes upwards: the child has no Marker, its parent does.
  EXPECT_EQ(child.GetComponentInParent<Marker>(), &m);
  EXPECT_EQ(root.GetComponentInChildren<IDamagableLike>(), &t);
  EXPECT_EQ(scene().FindObjectOfType<Target>(), &t);

  // An inactive object is skipped by the scene and child searches unless they are called with
  // true, as the next four checks show in pairs.
  child.SetActive(false);
  EXPECT_EQ(scene().FindObjectOfType<Target>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<Target>(true), &t);
  EXPECT_EQ(root.GetComponentInChildren<Target>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Target>(true), &t);
  EXPECT_EQ(scene().Find("Root"), &root);
  EXPECT_EQ(scene().Find("Child"), nullptr) << "Find looks at roots";
}

TEST_F(SceneTest, RefsTestFalseOnceTheTargetIsDestroyed) {
  SceneObject& o = scene().CreateObject("O");
  SceneObject& child = scene().CreateObject("C", &o.transform());
  Marker& m = child.AddComponent<Marker>();
  Ref<SceneObject> ro(&o);
  Ref<Marker> rm(&m);
  // The three references cover an object, a component and a transform, the last two on a child, to
  // show that destroying the root ends them too.
  Ref<Transform> rt(&child.transform());
  Ref<IDamagableLike> none;
  EXPECT_FALSE(none);

  scene().Destroy(o);
  EXPECT_TRUE(ro && rm && rt) << "deferred: still alive until the end of the frame";
  RunFrames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rm);
  EXPECT_FALSE(rt);
  EXPECT_EQ(rm.get(), nullptr);

  // A slot reused by a new object does not revive old Refs.
  SceneObject& fresh = scene().CreateObject("Fresh");
  EXPECT_FALSE(ro);
  // The new object is alive through its own Ref while the old one, even if it shares the slot,
  // stays false.
  EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST_F(SceneTest, AComponentSeesItsTreeSwitchAndMoveAtOnce) {
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& child = scene().CreateObject("Child", &root.transform());
  SceneObject& off = scene().CreateObject("Off");
  // Made inactive beforehand, so moving the child below it is what changes the answer.
  off.SetActive(false);
  Marker& m = child.AddComponent<Marker>();
  EXPECT_TRUE(m.isActiveAndEnabled());
  // Each change right after a look, so a kept answer would show.
  root.SetActive(false);
  EXPECT_FALSE(m.isActiveAndEnabled()) << "its parent switched off";
  root.SetActive(true);
  EXPECT_TRUE(m.isActiveAndEnabled());
  // Nothing on the child or the marker is switched; only the parent changes, and that alone must
  // change the result.
  child.transform().SetParent(&off.transform());
  EXPECT_FALSE(m.isActiveAndEnabled()) << "moved under an inactive object";
  off.SetActive(true);
  EXPECT_TRUE(m.isActiveAndEnabled());
  // The object tree is active again here, so the component's own switch is the only cause left.
  m.SetEnabled(false);
  EXPECT_FALSE(m.isActiveAndEnabled());
}

TEST_F(SceneTest, DestroyImmediateRunsOnDestroyOnceAndEndsRefsAtOnce) {
  SceneObject& o = scene().CreateObject("O");
  Marker& m = o.AddComponent<Marker>();
  Ref<Marker> r(&m);
  scene().DestroyImmediate(o);
  EXPECT_FALSE(r);
  EXPECT_EQ(m.destroyed, 1);  // memory kept until the end of the frame
  // A second request for an object already destroyed must not be counted twice; after the frame
  // the scene is simply empty.
  scene().Destroy(o);
  RunFrames(1);
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(SceneTest, DestroyingAComponentLeavesTheObject) {
  SceneObject& o = scene().CreateObject("O");
  Marker& m = o.AddComponent<Marker>();
  scene().Destroy(m);
  RunFrames(1);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  // The object outlives its component, so the reference o is still valid after the frame.
  EXPECT_TRUE(o.alive());
}

TEST_F(SceneTest, ADestroyedComponentIsFoundNoMore) {
  SceneObject& o = scene().CreateObject("O");
  Marker& m = o.AddComponent<Marker>();
  scene().Destroy(m);
  EXPECT_EQ(o.GetComponent<Marker>(), &m) << "a deferred destroy keeps it until the frame ends";
  // The component is already queued from the deferred request above; the immediate one takes it
  // out of lookups without waiting for the frame.
  scene().DestroyImmediate(m);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  std::vector<Marker*> all;
  // The search that collects all matches must agree with the one that returns the first.
  o.GetComponents(all);
  EXPECT_TRUE(all.empty());
}

// Game code holding a destroyed object by reference: what it does with it is refused, not kept.
TEST_F(SceneTest, ADestroyedObjectTakesNoParentChildrenOrComponents) {
  struct Ticker : Component {
    // Points at the test's own counter, so a frame run by a refused component would be seen from
    // outside.
    int* frames = nullptr;
    void OnFrame() override { ++*frames; }
  };
  int frames = 0;
  SceneObject& dead = scene().CreateObject("Dead");
  SceneObject& child = scene().CreateObject("Child");
  SceneObject& live = scene().CreateObject("Live");
  scene().DestroyImmediate(dead);
  // A refused parent leaves the child where it was, at the root, and writes the error checked
  // below.
  child.transform().SetParent(&dead.transform());
  // If this were accepted, live would go on holding a child whose memory is freed at the end of
  // the frame.
  dead.transform().SetParent(&live.transform());  // its memory goes at the end of the frame
  // Registered first, so the throw on the next line comes from the destroyed object and not from
  // an unknown type.
  platform::TypeRegistry::Get().RegisterComponent<Ticker>("SceneTestTicker");
  EXPECT_THROW(dead.AddComponent<Ticker>().frames = &frames, std::logic_error);
  // The first frame frees the destroyed object; the second would run into any link to it that was
  // left behind.
  RunFrames(2);
  EXPECT_EQ(child.transform().parent(), nullptr);
  EXPECT_EQ(live.transform().childCount(), 0);
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "'Dead' is destroyed; 'Child'"));
  // Child and Live remain.
  EXPECT_EQ(scene().objectCount(), 2u);
}

TEST_F(SceneTest, UnloadingALevelKeepsMarkedObjects) {
  SceneObject& kept = scene().CreateObject("Kept");
  // Only the root is marked, and its child stays with it.
  kept.KeepAcrossLoads();
  SceneObject& keptChild = scene().CreateObject("KeptChild", &kept.transform());
  SceneObject& gone = scene().CreateObject("Gone");
  gone.AddComponent<Dropper>();
  Ref<SceneObject> rk(&keptChild), rg(&gone);
  scene().UnloadLevel();
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rg);
  EXPECT_EQ(scene().Find("Dropped"), nullptr) << "made while the level went, it goes with it";
  // Kept and KeptChild make two; Gone and the object its Dropper made are not among them.
  EXPECT_EQ(scene().objectCount(), 2u);
}

// Templates and hidden panels never ran OnCreate, so a level unload owes them no OnDestroy.
TEST_F(SceneTest, UnloadRunsOnDestroyOnlyWhereOnCreateRan) {
  TypeRegistry::Get().RegisterComponent<Lifecycle>("SceneTestLifecycle");
  Lifecycle::freed = 0;  // registering made and dropped a probe instance
  // Writes one object with a Lifecycle; the second argument is pasted after the components, which
  // is why the texts passed there begin with a comma.
  auto object = [](const std::string& name, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "SceneTestLifecycle"}])" + more +
           "}";
  };
  const std::string hidden = R"(, "active": false)";
  // Five objects in all. TemplatePart is not switched off itself, but it lies below the inactive
  // Template, so its OnCreate does not run either.
  SceneLoader(scene()).LoadSceneText(
      R"({"objects": [)" + object("Live") + ", " +
          object("Template", hidden + R"(, "children": [)" + object("TemplatePart") + "]") + ", " +
          object("Panel", hidden) + ", " + object("Shown", hidden) + "]}",
      "lifecycle.json");
  EXPECT_EQ(gLife, (std::vector<std::string>{"Live.create"}));
  SceneObject& shown = *scene().Find("Shown");
  // Switching on for the first time brings the OnCreate it had missed. It is switched off again at
  // once, to show that what counts at unload is having been created, not being active.
  shown.SetActive(true);
  shown.SetActive(false);
  RunFrames(1);

  gLife.clear();
  scene().UnloadLevel();
  EXPECT_EQ(gLife, (std::vector<std::string>{"Live.destroy", "Shown.destroy"}));
  // All five are freed although only two got OnDestroy: skipping the hook does not mean keeping
  // the memory.
  EXPECT_EQ(Lifecycle::freed, 5);
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(SceneTest, ADestroyAskedForByAnOnDestroyCompletesInTheSameFlush) {
  SceneObject& a = scene().CreateObject("A");
  SceneObject& b = scene().CreateObject("B");
  SceneObject& c = scene().CreateObject("C");
  SceneObject& keeper = scene().CreateObject("Keeper");
  Marker& badge = keeper.AddComponent<Marker>();
  // Builds a chain: A passes destruction to B, B to C, and C to a single component on Keeper.
  a.AddComponent<Lifecycle>().nextObject = &b;
  b.AddComponent<Lifecycle>().nextObject = &c;
  c.AddComponent<Lifecycle>().nextComponent = &badge;
  Ref<SceneObject> rb(&b), rc(&c);
  // Drops the create entries made while the components were added, so only destroy entries are
  // compared.
  gLife.clear();

  // Only A is asked for here; the rest follows from one OnDestroy to the next, and a single frame
  // has to finish it all.
  scene().Destroy(a);
  RunFrames(1);
  EXPECT_EQ(gLife, (std::vector<std::string>{"A.destroy", "B.destroy", "C.destroy"}));
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  EXPECT_EQ(keeper.GetComponent<Marker>(), nullptr) << "a component destroyed there goes too";
  EXPECT_EQ(Lifecycle::freed, 3) << "and its memory is freed in that flush";
  // Keeper remains, having lost only its Marker.
  EXPECT_EQ(scene().objectCount(), 1u);
}

// Left out of the registrations at the end, so adding it by type must fail.
class Unregistered : public Component {};

// However it is asked for, a component that cannot be added fails the same way: a throw naming
// the object, and nothing added.
TEST_F(SceneTest, WhatCannotBeAddedThrowsNamingTheObjectAndAddsNothing) {
  SceneObject& live = scene().CreateObject("Live");
  SceneObject& dead = scene().CreateObject("Dead");
  // Added while the object is alive, which shows that Marker itself can be added and that the
  // later refusal is due to the object's state.
  dead.AddComponent<Marker>();
  scene().DestroyImmediate(dead);
  struct Case {
    const char* what;
    SceneObject* object;
    std::function<void(SceneObject&)> add;
  };
  const Case cases[] = {
      {"an unregistered type", &live, [](SceneObject& o) { o.AddComponent<Unregistered>(); }},
      {"an unknown name", &live, [](SceneObject& o) { o.AddComponentByName("NoSuchType"); }},
      {"a destroyed object", &dead, [](SceneObject& o) { o.AddComponent<Marker>(); }},
      {"a destroyed object, by name", &dead,
       [](SceneObject& o) { o.AddComponentByName("SceneTestMarker"); }},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, because live and dead need not hold the same number of components.
    const size_t before = c.object->components().size();
    try {
      c.add(*c.object);
      ADD_FAILURE() << c.what << ": added";
    } catch (const std::logic_error& e) {
      // The message has to quote the object's name, 'Live' or 'Dead', so that the log tells which
      // object was meant.
      EXPECT_NE(std::string(e.what()).find("'" + c.object->name() + "'"), std::string::npos)
          << c.what << ": " << e.what();
    }
    EXPECT_EQ(c.object->components().size(), before) << c.what;
  }
}

// The destroy walk over an object's components survives an OnDestroy that adds to them.
TEST_F(SceneTest, AComponentAddedByAnOnDestroyIsRefusedAndTheRestStillGo) {
  SceneObject& o = scene().CreateObject("O");
  // The order matters: the Grower comes first, so its OnDestroy interferes before the walk has
  // reached the Marker behind it.
  o.AddComponent<Grower>();
  Marker& after = o.AddComponent<Marker>();
  // Returns normally: the refusal inside OnDestroy ends up in the error log and does not reach the
  // caller as an exception.
  scene().DestroyImmediate(o);
  EXPECT_EQ(after.destroyed, 1) << "the component after the grower still gets its OnDestroy";
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "'O' is destroyed; SceneTestMarker"));
  std::vector<Marker*> left;
  // Neither the original Marker nor one of those the Grower tried to add can be found.
  o.GetComponents(left);
  EXPECT_TRUE(left.empty());
  RunFrames(1);
  EXPECT_EQ(scene().objectCount(), 0u);
}

}  // namespace

namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  // The lambda is called on the spot to initialise a global, so these types are known before the
  // first test starts.
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<Target>("SceneTestTarget");
  // The error texts and AddComponentByName use this registered name, not the C++ class name, so
  // the tests above depend on its spelling.
  r.RegisterComponent<Marker>("SceneTestMarker");
  r.RegisterComponent<Dropper>("SceneTestDropper");
  r.RegisterComponent<Lifecycle>("SceneTestLifecycle");
  r.RegisterComponent<Grower>("SceneTestGrower");
  return true;
}();
}  // namespace
