// The asset catalogue: names resolve to handles once, unknown names are refused where a file
// writes them, and prefabs are read, parsed and checked once, so spawning during play reads no
// file.
#include "platform/core/asset_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_dump.h"
#include "platform/core/scene_loader.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Builds an engine on a temporary assets directory and checks how names in level, prefab and table
// files become handles. Loading a level text resolves its names and also reads and checks the
// prefabs its fields name, so a test can delete a prefab file afterwards and still spawn it. Two
// of the prefabs and the table are wrong on purpose, and cause an error only once something names
// them.
class AssetCatalogueTest : public testing_support::CoreFixture {
 protected:
  AssetCatalogueTest() {
    RegisterReflectionTestTypes();
    // The counter is shared by the whole test program, so each test starts it from zero.
    Probe::created = 0;
    // The peer field refers to the prefab's own root by its id, which lets a test see whether each
    // copy points at itself.
    assets.Write("prefabs/coin.json", R"({"name": "Coin", "id": "c",
        "components": [{"type": "Gadget", "fields": {"sprite": "coin_icon", "peer": "#c@Gadget"}}]})");
    assets.Write("prefabs/bad_sprite.json",
                 R"({"components": [{"type": "Gadget", "fields": {"sprite": "nope"}}]})");
    assets.Write("prefabs/bad_ref.json",
                 R"({"components": [{"type": "Gadget", "fields": {"other": "#nobody"}}]})");
    assets.Write("data/bad_icon.json", R"({"icon": "nope"})");
    // The assets root is given to an engine when it is built, so the fixture's engine is replaced
    // once the files are written.
    engine.reset();
    engine = std::make_unique<Engine>(assets.root());
    // The only sprite declared here. One refusal below expects the message to list exactly this
    // name, so declaring another changes that text.
    engine->assets().Declare(AssetKind::Sprite, "coin_icon");
  }
  std::vector<SceneObject*> Load(const std::string& text) {
    // The path is only a label for error messages; the text is passed in and no such file is
    // written.
    return SceneLoader(scene()).LoadSceneText(text, "scenes/test.json");
  }
  // Looks at root objects only, so a child with the same name is not counted.
  size_t Count(const std::string& name) {
    std::vector<SceneObject*> roots;
    scene().GetRootObjects(roots);
    size_t n = 0;
    for (SceneObject* r : roots) n += r->name() == name ? 1 : 0;
    return n;
  }

  TempAssets assets;
};

TEST_F(AssetCatalogueTest, NamesResolveToHandlesOnceAndTheDumpKeepsTheName) {
  AssetCatalogue& c = engine->assets();
  for (const char* mesh : {"cube", "sphere", "capsule", "cylinder", "plane", "quad"})
    EXPECT_GE(c.Find(AssetKind::Mesh, mesh), 0) << mesh << " is declared by the catalogue";
  EXPECT_EQ(c.Find(AssetKind::Sprite, "cube"), -1) << "each kind has its own names";
  const int icon = c.Find(AssetKind::Sprite, "coin_icon");
  EXPECT_EQ(c.Declare(AssetKind::Sprite, "coin_icon"), icon) << "declaring again is harmless";
  EXPECT_EQ(c.NameOf(AssetKind::Sprite, icon), "coin_icon");
  const int last = c.Declare(AssetKind::Sprite, "the_last_sprite");
  EXPECT_EQ(c.NameOf(AssetKind::Sprite, last), "the_last_sprite");
  EXPECT_EQ(c.NameOf(AssetKind::Sprite, last + 1), "") << "one past the last names nothing";
  EXPECT_EQ(c.NameOf(AssetKind::Sprite, -1), "");

  auto roots = Load(R"({"objects": [{"components": [{"type": "Gadget", "fields": {
      "sprite": "coin_icon", "spawn": "coin"}}]}]})");
  const Gadget& g = *roots[0]->GetComponent<Gadget>();
  EXPECT_EQ(g.sprite.handle, icon);
  EXPECT_EQ(g.spawn.handle, c.Find(AssetKind::Prefab, "coin"));
  // Needed beside the comparison above, which would also hold if both sides were -1 for an unknown
  // prefab.
  EXPECT_GE(g.spawn.handle, 0);
  const auto fields = SceneDump::Dump(scene())["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(fields["sprite"], "coin_icon");
  EXPECT_EQ(fields["spawn"], "coin");
}

TEST_F(AssetCatalogueTest, UnknownNamesAreRefusedWithFileAndPointer) {
  // Pointer prefix for faults in the scene text. A fault inside a prefab is reported against the
  // prefab file, with a pointer from that file's root.
  const std::string field = "/objects/0/components/0/fields/";
  struct Case {
    const char* what;
    std::string scene, file, pointer, expected;
  } cases[] = {
      {"sprite in a scene", R"({"sprite": "nope"})", "scenes/test.json", field + "sprite",
       "the name of a sprite (declared: coin_icon), not \"nope\""},
      {"sprite in an array element of a record",
       R"({"sprite": "coin_icon", "steps": [{}, {"count": 1}], "spawn": "nope"})",
       "scenes/test.json", field + "spawn", "the name of a prefab in assets/prefabs/"},
      {"sprite in a prefab", R"({"spawn": "bad_sprite"})", "prefabs/bad_sprite.json",
       "/components/0/fields/sprite", "the name of a sprite"},
      {"reference in a prefab only a field names", R"({"spawn": "bad_ref"})",
       "prefabs/bad_ref.json", "/components/0/fields/other", "a reference to an id of this file"},
      {"sprite in a table", R"({"table": "bad_icon"})", "scenes/test.json", field + "table",
       "data/bad_icon.json: /icon: expected the name of a sprite"},
  };
  // A bad name in a table is reported at the scene field that names the table, with the table's
  // file and pointer inside the expected text.
  for (const Case& c : cases) {
    try {
      Load(R"({"objects": [{"components": [{"type": "Gadget", "fields": )" + c.scene + "}]}]}");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), c.file) << c.what << ": " << e.what();
      EXPECT_EQ(e.pointer(), c.pointer) << c.what << ": " << e.what();
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
    // A refused load leaves no objects behind, which also keeps the cases apart, as they share one
    // scene.
    EXPECT_EQ(scene().objectCount(), 0u) << c.what;
  }
}

TEST_F(AssetCatalogueTest, SpawningAPrefabDuringPlayReadsNoFile) {
  auto roots = Load(R"({"objects": [{"components": [{"type": "Gadget", "fields": {
      "spawn": "coin"}}]}]})");
  Gadget& spawner = *roots[0]->GetComponent<Gadget>();
  // Named by the scene, so read and checked at load: the file may go from here on.
  std::filesystem::remove(assets.root() / "prefabs/coin.json");
  spawner.Spawn();
  spawner.Spawn();
  SceneLoader(scene()).LoadPrefab("coin");
  // Two spawns and one load by name, all made after the file was removed.
  ASSERT_EQ(Count("Coin"), 3u);
  SceneObject& coin = *scene().Find("Coin");
  // A reference left pointing at another copy would differ from this coin's own component.
  EXPECT_EQ(coin.GetComponent<Gadget>()->peer.get(), coin.GetComponent<Gadget>())
      << "each copy's references point into itself";
  EXPECT_EQ(coin.GetComponent<Gadget>()->sprite.handle,
            engine->assets().Find(AssetKind::Sprite, "coin_icon"));
}

TEST_F(AssetCatalogueTest, APrefabLoadedByNameIsReadOnceAndAFailedOneIsToldAgain) {
  SceneLoader(scene()).LoadPrefab("coin");
  std::filesystem::remove(assets.root() / "prefabs/coin.json");
  SceneLoader(scene()).LoadPrefab("coin");
  EXPECT_EQ(Count("Coin"), 2u);

  // Tried twice because a failed prefab must not be remembered as loaded: the second attempt has
  // to report the same pointer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SceneLoader(scene()).LoadPrefab("bad_sprite");
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.pointer(), "/components/0/fields/sprite") << e.what();
    }
  }
  // Just the two coins from above; neither failed attempt added an object.
  EXPECT_EQ(scene().objectCount(), 2u);
}

}  // namespace
