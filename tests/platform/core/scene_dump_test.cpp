// The debug dump: a live scene written back as a scene file loads again to the same scene (the
// second dump equals the first), and references leaving a dumped tree are written as null.
#include "platform/core/scene_dump.h"

#include <gtest/gtest.h>

#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// The types have to be registered before a test body runs, because a scene naming "Gadget" or
// "Target" is refused while the registry does not know them.
class SceneDumpTest : public testing_support::CoreFixture {
 protected:
  SceneDumpTest() { RegisterReflectionTestTypes(); }
};

TEST_F(SceneDumpTest, ADumpLoadsBackToTheSameScene) {
  TempAssets assets;
  assets.Write("data/table.json", R"({"rows": [{"key": "a", "value": 1}]})");
  // The table is written first, then the fixture's engine is dropped before its successor is built
  // on the temporary folder, so the two never exist side by side.
  engine.reset();
  engine = std::make_unique<Engine>(assets.root());
  // The scene names this sprite, and a name the catalogue does not hold fails the load, so it is
  // declared first. The second load uses the same engine and finds it again.
  engine->assets().Declare(AssetKind::Sprite, "icon");
  SceneLoader(scene()).LoadSceneText(R"({"objects": [
      {"id": "g", "name": "Gad get", "layer": 4, "keep": true, "position": [0.1, 2, 3], "euler": [0, 90, 0],
       "components": [{"type": "Gadget", "enabled": false, "fields": {
         "flag": true, "count": -3, "big": 12345678901, "speed": 0.1, "label": "文字", "mood": "Angry",
         "size": [1, 2], "offset": [1, 2, 3], "box": [1, 2, 3, 4], "tint": "#FF8000",
         "curve": [{"time": 0, "value": 1, "inSlope": 2, "outSlope": 3}], "sprite": "icon", "table": "table",
         "other": "#t", "anchor": "#t/Arm", "peer": "#g@Gadget", "target": "#t",
         "onFire": [{"target": "#t@Target", "method": "Add", "args": [1, 0.5, true, "x", "#t/Arm"]},
                    {"target": "#t/Arm", "method": "SetActive", "args": [false]}],
         "step": {"at": 0.3, "count": 2, "weights": [0.7]}, "numbers": [1, 2],
         "steps": [{"count": 1}], "points": ["#t", null], "bits": [true], "moods": ["Calm"]}}]},
      {"id": "t", "name": "Gad get", "active": false, "components": [{"type": "Target"}],
       "children": [{"name": "Arm", "scale": [2, 2, 2]}]},
      {"name": "Plain"}]})",
                                     "scenes/first.json");
  const nlohmann::ordered_json first = SceneDump::Dump(scene());

  scene().UnloadLevel();
  // The lambda returns its own list of roots, so destroying objects does not disturb the list
  // being walked.
  for (SceneObject* o : [&] {
         std::vector<SceneObject*> r;
         scene().GetRootObjects(r);
         return r;
       }()) {
    scene().DestroyImmediate(*o);  // the kept object too: the reload must not find it
  }
  // Immediate destruction ends references at once but keeps the memory until the frame ends, hence
  // one frame before the second load.
  RunFrames(1);
  ASSERT_EQ(scene().objectCount(), 0u);

  auto roots = SceneLoader(scene()).LoadSceneText(first.dump(), "dump.json");
  const nlohmann::ordered_json second = SceneDump::Dump(scene());
  // An ordered_json comparison also sees the order of keys, so equal dumps agree in layout as well
  // as in values.
  EXPECT_EQ(second, first) << first.dump(2) << "\n---\n" << second.dump(2);

  ASSERT_EQ(roots.size(), 3u);
  auto* g = roots[0]->GetComponent<Gadget>();
  // The file wrote this as "#g@Gadget", but the dump renames the object, so the reference back to
  // itself has to follow the new id.
  EXPECT_EQ(g->peer.get(), g);
  EXPECT_EQ(g->anchor.get(), roots[1]->transform().Find("Arm"));
  EXPECT_EQ(g->onFire.calls().size(), 2u);
  EXPECT_FLOAT_EQ(g->speed, 0.1f);
  EXPECT_EQ(first["objects"][0]["components"][0]["fields"]["speed"].dump(), "0.1")
      << "floats are written in their shortest form";
  // The dump builds ids from names, not from the ids in the file: "g" is gone and the space in
  // "Gad get" became an underscore.
  EXPECT_EQ(first["objects"][0]["id"], "Gad_get");
  EXPECT_EQ(first["objects"][1]["id"], "Gad_get_2") << "ids are unique though the names are not";
  EXPECT_FALSE(first["objects"][2].contains("id")) << "only referenced objects get an id";
}

TEST_F(SceneDumpTest, RotationsNotOfUnitLengthSettleOnTheFirstLoad) {
  // Squared lengths here run from 0.95 for the first to 4 for [1, 1, 1, 1], which normalises to
  // 0.5 each. The near-unit ones matter because dividing again on each load could keep shifting
  // the last digits.
  const char* rotations[] = {"[0.1, 0.2, 0.3, 0.9]", "[0.7071, 0, 0, 0.7071]", "[1, 1, 1, 1]",
                             "[0, 0.3, 0, 0.95]", "[-0.5, 0.5, 0.5, 0.49999]"};
  for (const char* r : rotations) {
    // The same four numbers go to the object's own rotation and to a component field, so both have
    // to settle.
    std::string text = std::string(R"({"objects": [{"name": "R", "rotation": )") + r +
                       R"(, "components": [{"type": "Gadget", "fields": {"turn": )" + r + "}}]}]}";
    std::vector<std::string> dumps;
    for (int cycle = 0; cycle < 3; ++cycle) {
      auto roots = SceneLoader(scene()).LoadSceneText(text, "scenes/turn.json");
      // The dump becomes the input of the next cycle, so dumps[0] is the once-normalised form and
      // the other two must repeat it.
      text = SceneDump::Dump(scene()).dump();
      dumps.push_back(text);
      // Without this the next dump would hold the old object beside the new one and could not
      // match.
      scene().DestroyImmediate(*roots[0]);
    }
    EXPECT_EQ(dumps[1], dumps[0]) << r;
    EXPECT_EQ(dumps[2], dumps[0]) << r;
  }
}

TEST_F(SceneDumpTest, ReferencesOutOfADumpedTreeAreNull) {
  SceneObject& outside = scene().CreateObject("Outside");
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& child = scene().CreateObject("Child", &root.transform());
  Gadget& g = root.AddComponent<Gadget>();
  g.other = &outside;
  g.anchor = &child.transform();
  // One call points out of the tree and one stays inside, so exactly one entry is expected below.
  g.onFire.AddCall({Ref<Object>(&outside), "SetActive", {false}});
  g.onFire.AddCall({Ref<Object>(&child), "SetActive", {true}});

  // Dumping one object gives that object itself, without the "objects" array around it, so its
  // components are reached directly.
  const nlohmann::ordered_json j = SceneDump::Dump(root);
  const auto& fields = j["components"][0]["fields"];
  EXPECT_TRUE(fields["other"].is_null());
  EXPECT_EQ(fields["anchor"], "#Child");
  ASSERT_EQ(fields["onFire"].size(), 1u) << "a call that leaves the tree is left out";
  EXPECT_EQ(fields["onFire"][0]["target"], "#Child");
  // The child gets an id because the anchor and the remaining call refer to it.
  EXPECT_EQ(j["children"][0]["id"], "Child");
}

}  // namespace
