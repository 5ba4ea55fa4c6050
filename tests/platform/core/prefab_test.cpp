// Prefabs: instances with ids of their own, overrides of fields, records and object settings,
// nested prefabs where the outer override wins, and the errors of overrides and cycles.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Writes a small family of prefabs to a temporary asset root and rebuilds the engine over it.
// Tests load scene text that uses them and read the results through GadgetAt. The coin has one
// gadget on its root and another on its child "Body", so a wrongly aimed override shows up in the
// counts.
class PrefabTest : public testing_support::CoreFixture {
 protected:
  PrefabTest() {
    RegisterReflectionTestTypes();
    Probe::created = 0;
    assets.Write("prefabs/coin.json", R"({"id": "root", "name": "Coin",
        "components": [{"type": "Gadget", "fields": {"count": 1, "anchor": "#root/Body", "label": "coin"}}],
        "children": [{"name": "Body",
          "components": [{"type": "Gadget", "fields": {"count": 2, "step": {"at": 1, "count": 9}}}]}]})");
    // Holds a coin renamed "Top" with an override of its own, which gives the nesting test a
    // middle layer between coin and scene.
    assets.Write("prefabs/stack.json", R"({"name": "Stack", "children": [
        {"prefab": "coin", "name": "Top", "overrides": {"Body@Gadget": {"count": 20, "label": "inner"}}}]})");
    // These two contain each other. Merely having them on disk is harmless; the error comes when a
    // scene uses one.
    assets.Write("prefabs/loop.json", R"({"children": [{"prefab": "loop_b"}]})");
    assets.Write("prefabs/loop_b.json", R"({"children": [{"prefab": "loop"}]})");
    // The old engine must go before the new one is built, which a plain assignment would do in the
    // other order.
    engine.reset();
    engine = std::make_unique<Engine>(assets.root());
  }
  // Returns the root objects in the order the file lists them; the tests index the result by that
  // order.
  std::vector<SceneObject*> Load(const std::string& text) {
    return SceneLoader(scene()).LoadSceneText(text, "scenes/test.json");
  }
  // The default empty path makes Find return the object's own transform. Nothing is checked for
  // null, so the path and a Gadget on it must exist.
  static Gadget& GadgetAt(SceneObject& o, const char* path = "") {
    return *o.transform().Find(path)->object().GetComponent<Gadget>();
  }

  TempAssets assets;
};

// Override keys take three forms: "@Gadget" is a component on the prefab's root, "Body@Gadget" a
// component on a child, and "Body" the child object's own settings.
TEST_F(PrefabTest, InstancesTakeOverridesAndKeepTheirOwnIds) {
  auto roots = Load(R"({"objects": [
      {"id": "a", "prefab": "coin", "position": [1, 0, 0]},
      {"id": "b", "prefab": "coin", "name": "Coin B", "active": false, "overrides": {
        "@Gadget": {"count": 10, "other": "#a"},
        "Body@Gadget": {"step": {"count": 5}},
        "Body": {"layer": 3}},
       "components": [{"type": "Probe", "fields": {"watch": "#a/Body"}}]},
      {"id": "w", "components": [{"type": "Gadget", "fields": {"peer": "#b/Body@Gadget"}}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  SceneObject& a = *roots[0];
  SceneObject& b = *roots[1];
  EXPECT_EQ(a.name(), "Coin");
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(GadgetAt(a).count, 1);
  EXPECT_EQ(GadgetAt(a).anchor.get(), a.transform().Find("Body"))
      << "#root inside the prefab is this instance";
  // Both instances come from text whose id is "root", so that id has to resolve within each
  // instance; a lookup across the file would tie both anchors to one body.
  EXPECT_EQ(GadgetAt(b).anchor.get(), b.transform().Find("Body"));

  EXPECT_EQ(b.name(), "Coin B");
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(GadgetAt(b).count, 10);
  EXPECT_EQ(GadgetAt(b).label, "coin") << "fields the override leaves out keep the prefab's value";
  EXPECT_EQ(GadgetAt(b).other.get(), &a) << "an override's references resolve in the scene";
  Gadget& body = GadgetAt(b, "Body");
  EXPECT_EQ(body.count, 2);
  // The prefab has step {at 1, count 9} and the override gives only count 5, so the result is {at
  // 1, count 5}.
  EXPECT_FLOAT_EQ(body.step.at, 1.0f) << "a record override merges field by field";
  EXPECT_EQ(body.step.count, 5);
  EXPECT_EQ(b.transform().Find("Body")->object().layer(), 3);
  EXPECT_EQ(b.GetComponent<Probe>()->watch.get(), a.transform().Find("Body")) << "added components";
  // A reference may reach a component inside an instance by the instance's scene id plus a path.
  EXPECT_EQ(GadgetAt(*roots[2]).peer.get(), &body);
}

// The body's count starts at 2 in the coin, becomes 20 in the stack and 30 in the first scene
// object.
TEST_F(PrefabTest, NestedPrefabsLetTheOutermostOverrideWin) {
  auto roots = Load(R"({"objects": [
      {"prefab": "stack", "overrides": {"Top/Body@Gadget": {"count": 30}}},
      {"prefab": "stack"}]})");
  EXPECT_EQ(GadgetAt(*roots[0], "Top/Body").count, 30);
  // The scene sets only count, so the label from the middle layer survives.
  EXPECT_EQ(GadgetAt(*roots[0], "Top/Body").label, "inner");
  // The second instance still has 20, so the first one's override did not leak into the shared
  // prefab data.
  EXPECT_EQ(GadgetAt(*roots[1], "Top/Body").count, 20);
}

TEST_F(PrefabTest, ARenamedChildKeepsThePathsEachFileWrote) {
  // The prefab's "#root/Body" and the override key "Body@Gadget" were written before the rename;
  // the scene that renames it says "Torso".
  auto roots = Load(R"({"objects": [
      {"id": "c", "prefab": "coin", "overrides": {"Body": {"name": "Torso"}, "Body@Gadget": {"count": 5}}},
      {"components": [{"type": "Gadget", "fields": {"anchor": "#c/Torso"}}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  Transform* torso = roots[0]->transform().Find("Torso");
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(GadgetAt(*roots[0]).anchor.get(), torso);
  EXPECT_EQ(GadgetAt(*roots[0], "Torso").count, 5);
  EXPECT_EQ(GadgetAt(*roots[1]).anchor.get(), torso);
}

TEST_F(PrefabTest, LoadPrefabMakesOneRootAndRunsOnCreate) {
  // Written after the engine was built, so the loader has to find a prefab added since startup.
  // The component refers to a child that comes later in the text.
  assets.Write("prefabs/probe.json",
               R"({"name": "P", "components": [{"type": "Probe", "fields": {"watch": "#p/In"}}],
      "id": "p", "children": [{"name": "In"}]})");
  SceneObject& p = SceneLoader(scene()).LoadPrefab("probe");
  EXPECT_EQ(p.name(), "P");
  EXPECT_EQ(Probe::created, 1);
  // References must therefore be resolved once the whole tree exists, yet before OnCreate runs.
  EXPECT_TRUE(p.GetComponent<Probe>()->watchSetAtCreate);
}

TEST_F(PrefabTest, BadOverridesAndCyclesAreRefused) {
  struct Case {
    // The file is the one that holds the offending text: for the cycle that is loop_b.json, where
    // the chain closes, and not the scene that started it. "#root" is refused in a scene override
    // because that id belongs to the prefab's file.
    std::string text, file, pointer, expected;
  } cases[] = {
      {R"({"objects": [{"prefab": "coin", "overrides": {"Nope@Gadget": {}}}]})", "scenes/test.json",
       "/objects/0/overrides/Nope@Gadget", "it has nothing at \"Nope\""},
      {R"({"objects": [{"prefab": "coin", "overrides": {"Body@Probe": {}}}]})", "scenes/test.json",
       "/objects/0/overrides/Body@Probe", "(it has: Gadget), not \"Probe\""},
      {R"({"objects": [{"prefab": "coin", "overrides": {"Body@Gadget": {"cont": 1}}}]})",
       "scenes/test.json", "/objects/0/overrides/Body@Gadget/cont", "a field of Gadget"},
      {R"({"objects": [{"prefab": "coin", "overrides": {"Body": {"keep": true}}}]})",
       "scenes/test.json", "/objects/0/overrides/Body/keep", "a key of an object override"},
      {R"({"objects": [{"prefab": "coin", "overrides": {"@Gadget": {"other": "#root"}}}]})",
       "scenes/test.json", "/objects/0/overrides/@Gadget/other",
       "a reference to an id of this file"},
      {R"({"objects": [{"prefab": "loop"}]})", "prefabs/loop_b.json", "/children/0/prefab",
       "a prefab that does not contain itself (\"loop\" -> \"loop_b\" -> \"loop\")"},
  };
  for (const Case& c : cases) {
    try {
      Load(c.text);
      ADD_FAILURE() << c.text << " loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), c.file) << e.what();
      EXPECT_EQ(e.pointer(), c.pointer) << e.what();
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
    // A failed load must not leave a partly built instance in the scene, and leftovers would also
    // spoil the next case.
    std::vector<SceneObject*> roots;
    scene().GetRootObjects(roots);
    EXPECT_TRUE(roots.empty()) << c.text;
  }
}

}  // namespace
