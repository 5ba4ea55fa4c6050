// Layer names: layers and masks authored by name or number, the 31/32 boundary, the lookups game
// code uses, and a layers file that contradicts itself.
#include "platform/core/layer_names.h"

#include <gtest/gtest.h>

#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Swaps the base fixture's engine for one rooted in a temporary asset folder, so every name
// resolves against five known layers: Default 0, player 8, enemy 9, block 10 and top 31. Tests
// then pass the JSON of one object to Load.
class LayerNamesTest : public testing_support::CoreFixture {
 protected:
  LayerNamesTest() {
    RegisterReflectionTestTypes();
    // The file has to be on disk before an engine is built over this root.
    assets.Write("data/layers.json",
                 R"({"layers": {"Default": 0, "player": 8, "enemy": 9, "block": 10, "top": 31}})");
    // Reset first, because a plain assignment would construct the new engine while the old one was
    // still alive.
    engine.reset();
    engine = std::make_unique<Engine>(assets.root());
  }
  // Wraps the object as the sole entry of a scene, which is why the error cases expect pointers
  // that start with "/objects/0" and the file "scenes/l.json".
  SceneObject& Load(const std::string& object) {
    return *SceneLoader(scene())
                .LoadSceneText(R"({"objects": [)" + object + "]}", "scenes/l.json")
                .front();
  }
  // Constructed after the base fixture but before the constructor body, so Write can be called
  // there.
  TempAssets assets;
};

TEST_F(LayerNamesTest, LayersAndMasksAreReadByNameOrNumber) {
  struct Case {
    const char* layer;
    const char* mask;
    int wantLayer;
    // Masks are signed, so layer 31 is the sign bit: ["top", 0] gives INT32_MIN | 1, and
    // 4294967295, with all 32 bits set, reads as -1. The number 1536 is 512 + 1024, the same mask
    // as enemy and block by name.
    int32_t wantMask;
  } cases[] = {
      {"\"player\"", "[\"enemy\", \"block\"]", 8, (1 << 9) | (1 << 10)},
      {"0", "[]", 0, 0},
      {"31", "[\"top\", 0]", 31, INT32_MIN | 1},
      {"\"top\"", "1536", 31, 1536},
      {"30.0", "-1", 30, -1},
      {"\"Default\"", "4294967295", 0, -1},
  };
  for (const Case& c : cases) {
    SceneObject& o =
        Load(std::string(R"({"layer": )") + c.layer +
             R"(, "components": [{"type": "Gadget", "fields": {"mask": )" + c.mask + "}}]}");
    EXPECT_EQ(o.layer(), c.wantLayer) << c.layer;
    EXPECT_EQ(o.GetComponent<Gadget>()->mask.bits, c.wantMask) << c.mask;
    // No frame runs in this test, so a deferred Destroy would leave the objects of earlier cases
    // in the scene.
    scene().DestroyImmediate(o);
  }
}

TEST_F(LayerNamesTest, OutOfRangeAndUnknownLayersAreRefusedWithTheirPlace) {
  // An unfinished prefix: each mask case appends its value and the brackets that close the field,
  // component and object.
  const std::string mask = R"({"components": [{"type": "Gadget", "fields": {"mask": )";
  struct Case {
    std::string object, pointer, expected;
  } cases[] = {
      {R"({"layer": 32})", "/objects/0/layer", "a layer from 0 to 31"},
      {R"({"layer": -1})", "/objects/0/layer", "a layer from 0 to 31"},
      {R"({"layer": 2.5})", "/objects/0/layer", "a layer from 0 to 31"},
      {R"({"layer": "ghost"})", "/objects/0/layer", "a layer name (Default 0, player 8"},
      {R"({"layer": true})", "/objects/0/layer", "a layer from 0 to 31"},
      {mask + R"(["enemy", "ghost"]}}]})", "/objects/0/components/0/fields/mask/1", "a layer name"},
      {mask + R"([31, 32]}}]})", "/objects/0/components/0/fields/mask/1", "a layer from 0 to 31"},
      {mask + R"(4294967296}}]})", "/objects/0/components/0/fields/mask", "an int of 32 bits"},
      {mask + R"("enemy"}}]})", "/objects/0/components/0/fields/mask", "a list of layer names"},
  };
  for (const Case& c : cases) {
    try {
      Load(c.object);
      ADD_FAILURE() << c.object << " loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "scenes/l.json");
      EXPECT_EQ(e.pointer(), c.pointer) << e.what();
      // Only a fragment is matched, since the full text goes on, for instance to list the
      // remaining layer names.
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
  }
  // A refused load must leave nothing behind, even when the fault lies in a component's field.
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LayerNamesTest, GameCodeLooksLayersUpByName) {
  const LayerNames& layers = engine->assets().layers();
  EXPECT_EQ(layers.NameToLayer("enemy"), 9);
  // Lookups answer a miss with -1 or an empty name, while GetMask throws, so a misspelt name
  // cannot yield a mask that silently lacks a layer.
  EXPECT_EQ(layers.NameToLayer("ghost"), -1);
  EXPECT_EQ(layers.LayerToName(8), "player");
  EXPECT_EQ(layers.LayerToName(7), "");
  EXPECT_EQ(layers.LayerToName(32), "");
  EXPECT_EQ(layers.GetMask({"player", "enemy"}).bits, (1 << 8) | (1 << 9));
  // With bit 31 set the mask is negative, and Contains must still find the layer.
  EXPECT_TRUE(layers.GetMask({"top"}).Contains(31));
  EXPECT_THROW(layers.GetMask({"player", "ghost"}), std::invalid_argument);
}

TEST(LayerFiles, TheGamesLayersAreNamedAndABadFileIsRefused) {
  Engine game(testing_support::AssetsDir());
  const LayerNames& layers = game.assets().layers();
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  for (const char* name :
       {"player", "enemy", "block", "gate", "pickup", "obstacle", "finish", "interface"}) {
    // Above zero rules out both -1 for a missing name and 0, which belongs to Default.
    EXPECT_GT(layers.NameToLayer(name), 0) << name;
  }

  struct Case {
    // In the duplicate case the second holder of number 1, "b", is blamed. An empty pointer means
    // the document as a whole, as when "layers" is absent.
    std::string text, pointer;
  } cases[] = {
      {R"({"layers": {"a": 1, "b": 1}})", "/layers/b"},
      {R"({"layers": {"a": 32}})", "/layers/a"},
      {R"({"layers": {"a": "1"}})", "/layers/a"},
      {R"({"names": {}})", ""},
  };
  for (const Case& c : cases) {
    try {
      LayerNames::FromJson(nlohmann::json::parse(c.text), "data/layers.json");
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.pointer(), c.pointer) << e.what();
    }
  }
}

}  // namespace
