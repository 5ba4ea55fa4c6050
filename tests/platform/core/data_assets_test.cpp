// Data assets: loaded once by name, shared by every scene that names them, kept across level
// loads; bad files, wrong types, cycles and escaping names are refused and nothing bad is kept.
#include "platform/core/data_assets.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Checks how JSON files become typed data assets that scenes share. The fixture writes a small
// assets folder and only then builds an engine rooted in it, so the build list, the scenes and the
// tables all come from temporary files. Both scenes hold a Gadget that names the same table, which
// lets one test compare addresses across loads. The other test expects a LoadError for each bad
// name, and a normal load once a file is mended.
class DataAssetsTest : public testing_support::CoreFixture {
 protected:
  DataAssetsTest() {
    RegisterReflectionTestTypes();
    assets.Write("data/table.json",
                 R"({"rows": [{"key": "a", "value": 1}, {"key": "b", "value": 2}],
                                        "next": "more"})");
    assets.Write("data/more.json", R"({"rows": [{"key": "c", "value": 3}]})");
    assets.Write("scenes/build.json", R"(["scenes/one.json", "scenes/two.json"])");
    const char* scene =
        R"({"objects": [{"components": [{"type": "Gadget", "fields": {"table": "table"}}]}]})";
    assets.Write("scenes/one.json", scene);
    assets.Write("scenes/two.json", scene);
    engine.reset();
    engine = std::make_unique<Engine>(assets.root());
  }
  DataAssets& data() { return engine->dataAssets(); }

  TempAssets assets;
};

TEST_F(DataAssetsTest, LoadedOnceSharedByScenesAndKeptAcrossLoads) {
  Table& table = data().Get<Table>("table");
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].key, "b");
  EXPECT_EQ(table.assetName(), "table");
  ASSERT_TRUE(table.next);
  EXPECT_EQ(table.next->rows[0].value, 3) << "a data asset names another by name";
  // Loading table already pulled in more through its next field, so asking for it by name must
  // give that same object and not a second copy.
  EXPECT_EQ(&data().Get<Table>("more"), table.next.get());

  engine->LoadSceneImmediate(0);
  auto* g = scene().FindObjectOfType<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->table.get(), &table);
  EXPECT_EQ(g->table.assetName, "table");

  // Changing the file does not matter any more: the asset is loaded once.
  assets.Write("data/table.json", R"({"rows": []})");
  engine->LoadSceneImmediate(1);
  // The file now holds no rows, so a second load would show as another address here or as a size
  // of 0 instead of 2 below.
  EXPECT_EQ(scene().FindObjectOfType<Gadget>()->table.get(), &table);
  EXPECT_EQ(table.rows.size(), 2u);
}

TEST_F(DataAssetsTest, BadAssetsAreRefusedAndNotKept) {
  assets.Write("data/bad.json", R"({"rows": [{"key": 5}]})");
  // Loading loop_a asks for loop_b, which asks for loop_a while that is still loading; the error
  // is expected at the next field of loop_a, where the chain began.
  assets.Write("data/loop_a.json", R"({"next": "loop_b"})");
  assets.Write("data/loop_b.json", R"({"next": "loop_a"})");
  assets.Write("data/list.json", R"([1, 2])");
  struct Case {
    // The pointer is a JSON pointer to the faulty value: /rows/0/key is the key of the first row,
    // and an empty one stands for the file as a whole.
    std::string name, file, pointer, expected;
  } cases[] = {
      {"bad", "data/bad.json", "/rows/0/key", "a text string, not 5"},
      {"missing", "data/missing.json", "", "a readable file"},
      {"../scenes/one", "data/../scenes/one.json", "", "a path inside the assets folder"},
      {"list", "data/list.json", "", "an object of the fields of reflection_test::Table"},
      {"loop_a", "data/loop_a.json", "/next",
       "a data asset that does not lead back to itself (\"loop_a\" -> \"loop_b\" -> \"loop_a\")"},
  };
  for (const Case& c : cases) {
    try {
      data().Get<Table>(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), c.file) << e.what();
      EXPECT_EQ(e.pointer(), c.pointer) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }

  // A fixed file loads: the failed attempt left nothing behind.
  assets.Write("data/bad.json", R"({"rows": [{"key": "ok"}]})");
  EXPECT_EQ(data().Get<Table>("bad").rows[0].key, "ok");

  // Loaded as Table first, because the refusal below depends on the type the asset already has.
  data().Get<Table>("more");
  try {
    data().Get<OtherTable>("more");
    ADD_FAILURE() << "an asset was handed out as another type";
  } catch (const LoadError& e) {
    EXPECT_NE(
        e.expected().find("a data asset of type reflection_test::OtherTable; it was loaded as "
                          "reflection_test::Table"),
        std::string::npos)
        << e.what();
  }
}

}  // namespace
