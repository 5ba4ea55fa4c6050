// Malformed scene files: each is refused with its file, the JSON pointer of the bad value and
// what was expected there, and nothing of it stays in the scene (no OnCreate ran either).
#include <gtest/gtest.h>

#include "platform/core/asset_files.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// One row of the table: a text to load and the three parts of the error it must raise.
struct BadCase {
  const char* what;
  std::string bad;  // the second object of the file, after a good one; or a whole file
  // The file that gets the blame. It is the prefab, not the scene, when the mistake lies inside a
  // prefab.
  std::string file;
  // Counted from the root of the blamed file; empty stands for the whole document.
  std::string pointer;
  std::string expected;  // a part of the expectation
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would show the
// struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// A good object first, so the failed load has made something it must take back.
std::string SceneWith(const std::string& bad) {
  // The good object takes index 0, so errors in the pasted object begin at /objects/1. It also
  // gives the cases something to refer to: the id "good", a Probe, and one child named Kid, which
  // makes "#good/Nope" a path to nothing.
  return R"({"objects": [{"id": "good", "name": "Good", "components": [{"type": "Probe"}],
                          "children": [{"name": "Kid"}]}, )" +
         bad + "]}";
}

// Left open on purpose of the rows: each appends the value of "fields" and then "}]}" to close the
// component, the array and the object. It stands above the table because globals of one file are
// initialised from top to bottom.
const std::string kGadget = R"({"id": "bad", "components": [{"type": "Gadget", "fields": )";
// Matches kGadget pasted by SceneWith: second object, first component. A row adds only the field,
// as in "steps/1/weights/1" for the second weight of the second step.
const std::string kField = "/objects/1/components/0/fields/";

// The row named "bad JSON" is loaded as it stands, and the test recognises it by that name; the
// others go through SceneWith. It breaks off after one complete object, so its pointer is the
// place of the next, /objects/1. Some rows sit right at a limit: layers 32 and -1 around the range
// 0 to 31, and enum number 2, which lies between the declared 0 and 3 but is not one of them.
const BadCase kCases[] = {
    {"bad JSON", "{\"objects\": [{\"name\": \"A\"}", "scenes/bad.json", "/objects/1",
     "valid JSON; parse error at line 1"},
    {"number out of range", R"({"position": [0, 1e999, 0]})", "scenes/bad.json",
     "/objects/1/position/1", "a number a float or an integer can hold (number overflow"},
    {"JSON nested one level too deep", std::string(257, '[') + std::string(257, ']'),
     "scenes/bad.json", "", "JSON nested at most 256 deep"},
    {"JSON nested too deep to show", std::string(100000, '[') + std::string(100000, ']'),
     "scenes/bad.json", "", "JSON nested at most"},
    {"unknown type", R"({"components": [{"type": "Nope"}]})", "scenes/bad.json",
     "/objects/1/components/0/type", "a registered component type, not \"Nope\""},
    {"unknown field", kGadget + R"({"spead": 1}}]})", "scenes/bad.json", kField + "spead",
     "a field of Gadget (one of: flag, count, big, speed"},
    {"unknown field in a record", kGadget + R"({"step": {"att": 1}}}]})", "scenes/bad.json",
     kField + "step/att", "a field of reflection_test::Step (one of: at, count, weights)"},
    {"unknown method", kGadget + R"({"onFire": [{"target": "#good", "method": "Explode"}]}}]})",
     "scenes/bad.json", kField + "onFire/0/method", "a method that \"Good\" offers (SetActive"},
    {"unknown reference", kGadget + R"({"other": "#nobody"}}]})", "scenes/bad.json",
     kField + "other", "a reference to an id of this file (ids: bad, good)"},
    {"unknown child path", kGadget + R"({"anchor": "#good/Nope"}}]})", "scenes/bad.json",
     kField + "anchor", "a path to an object below \"#good\""},
    {"reference without #", kGadget + R"({"other": "good"}}]})", "scenes/bad.json",
     kField + "other", "a reference \"#id\", \"#id/Child/Path\" or \"#id@Type\", not \"good\""},
    {"reference of another type", kGadget + R"({"target": "#good@Probe"}}]})", "scenes/bad.json",
     kField + "target", "Target; Probe is not one"},
    {"object without the component", kGadget + R"({"target": "#good"}}]})", "scenes/bad.json",
     kField + "target", "an object with a reflection_test::Target component (\"Good\" has: Probe)"},
    {"wrong value kind", kGadget + R"({"speed": "fast"}}]})", "scenes/bad.json", kField + "speed",
     "a number, not \"fast\""},
    {"int given a fraction", kGadget + R"({"count": 2.5}}]})", "scenes/bad.json", kField + "count",
     "a whole number from -2147483648 to 2147483647, not 2.5"},
    {"int out of range", kGadget + R"({"count": 3000000000}}]})", "scenes/bad.json",
     kField + "count", "a whole number from -2147483648 to 2147483647, not 3000000000"},
    {"unknown enum name", kGadget + R"({"mood": "Sleepy"}}]})", "scenes/bad.json", kField + "mood",
     "one of Calm (0), Angry (3), not \"Sleepy\""},
    {"enum number not declared", kGadget + R"({"moods": ["Calm", 2]}}]})", "scenes/bad.json",
     kField + "moods/1", "one of Calm (0), Angry (3), not 2"},
    {"vector of the wrong length", kGadget + R"({"offset": [1, 2]}}]})", "scenes/bad.json",
     kField + "offset", "an array of 3 numbers"},
    {"bad hex colour", kGadget + R"({"tint": "#GG0000"}}]})", "scenes/bad.json", kField + "tint",
     "a colour"},
    {"bad element deep in an array", kGadget + R"({"steps": [{}, {"weights": [1, "x"]}]}}]})",
     "scenes/bad.json", kField + "steps/1/weights/1", "a number, not \"x\""},
    {"wrong argument count",
     kGadget + R"({"onFire": [{"target": "#bad", "method": "Fire", "args": [1]}]}}]})",
     "scenes/bad.json", kField + "onFire/0/args", "0 argument(s) for Fire"},
    {"argument of another type",
     R"({"id": "bad", "components": [{"type": "Target"}, {"type": "Gadget", "fields": {"onFire":
         [{"target": "#bad@Target", "method": "Aim", "args": ["#good@Probe"]}]}}]})",
     "scenes/bad.json", "/objects/1/components/1/fields/onFire/0/args/0",
     "a reference to a Transform"},
    {"unknown object key", R"({"nmae": "x"})", "scenes/bad.json", "/objects/1/nmae",
     "a key of an object (one of: id, name"},
    {"layer out of range", R"({"layer": 40})", "scenes/bad.json", "/objects/1/layer",
     "a layer from 0 to 31"},
    {"layer just past the last", R"({"layer": 32})", "scenes/bad.json", "/objects/1/layer",
     "a layer from 0 to 31"},
    {"layer below the first", R"({"layer": -1})", "scenes/bad.json", "/objects/1/layer",
     "a layer from 0 to 31"},
    {"duplicate id", R"({"id": "good"})", "scenes/bad.json", "/objects/1/id",
     "an id not used before in this file (\"good\" is the id of /objects/0)"},
    // A reference could not tell these from a path or a type.
    {"id with a slash", R"({"id": "a/b"})", "scenes/bad.json", "/objects/1/id",
     "an id: a non-empty text without '/', '@' or '#'"},
    {"id with an at sign", R"({"id": "a@b"})", "scenes/bad.json", "/objects/1/id",
     "an id: a non-empty text without '/', '@' or '#'"},
    {"id with a hash", R"({"id": "#a"})", "scenes/bad.json", "/objects/1/id",
     "an id: a non-empty text without '/', '@' or '#'"},
    {"path escape", R"({"prefab": "../scenes/other"})", "scenes/bad.json", "/objects/1/prefab",
     "a path inside the assets folder"},
    {"symbolic link escape", R"({"prefab": "escape"})", "scenes/bad.json", "/objects/1/prefab",
     "leads out of the assets folder"},
    {"missing prefab", R"({"prefab": "missing"})", "scenes/bad.json", "/objects/1/prefab",
     "the name of a prefab in assets/prefabs/, not \"missing\""},
    {"data asset name escape", kGadget + R"({"table": "../../secret"}}]})", "scenes/bad.json",
     kField + "table", "a path inside the assets folder"},
    {"broken data asset", kGadget + R"({"table": "broken"}}]})", "scenes/bad.json",
     kField + "table",
     "a usable data asset \"broken\" (data/broken.json: /rows/0/value: expected a whole number"},
    {"error inside a prefab", R"({"prefab": "broken"})", "prefabs/broken.json",
     "/components/0/fields/count", "a whole number"},
};

// CoreFixture already brings the test base class, so only the parameter interface is added here
// rather than TestWithParam, which would bring a second one.
class SceneLoaderErrorTest : public testing_support::CoreFixture,
                             public ::testing::WithParamInterface<BadCase> {
 protected:
  SceneLoaderErrorTest() {
    RegisterReflectionTestTypes();
    // The counter is static and outlives each test, so it is cleared before the check that no
    // OnCreate ran.
    Probe::created = 0;
    // Valid JSON with a text where a whole number belongs, so the fault is found only when a field
    // asks for this table.
    assets.Write("data/broken.json", R"({"rows": [{"key": "a", "value": "ten"}]})");
    assets.Write("prefabs/broken.json",
                 R"({"components": [{"type": "Gadget", "fields": {"count": true}}]})");
    // Placed beside the assets folder and named after it: a root called "x" gives "x_outside.json"
    // in the same parent.
    outside = assets.root().parent_path() / (assets.root().filename().string() + "_outside.json");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    // Its content is a well-formed object, which leaves the location as the reason for refusal.
    std::ofstream(outside) << R"({"name": "Outside"})";
    // The name "escape" holds no "..", so a check on the text alone would let it pass; the link
    // has to be followed to see where it leads.
    std::filesystem::create_symlink(outside, assets.root() / "prefabs/escape.json");
    engine.reset();
    engine = std::make_unique<Engine>(assets.root());
  }
  // This file lies beside the temporary folder and not in it, so it is removed separately.
  ~SceneLoaderErrorTest() override { std::filesystem::remove(outside); }

  TempAssets assets;
  std::filesystem::path outside;
};

TEST_P(SceneLoaderErrorTest, IsRefusedWithFilePointerAndExpectationAndLeavesNothing) {
  const BadCase& c = GetParam();
  // An object from before the load, to show that taking back a failed file does not touch what was
  // already there.
  scene().CreateObject("Existing");
  const size_t objectsBefore = scene().objectCount();
  // For example, the row {"layer": 40} becomes the second entry of "objects", while "bad JSON" is
  // used whole.
  const std::string file = std::string(c.what) == "bad JSON" ? c.bad : SceneWith(c.bad);

  try {
    // The path is only the label for this text; errors in the text itself are reported under it.
    SceneLoader(scene()).LoadSceneText(file, "scenes/bad.json");
    // FAIL returns from the test, so the checks after the catch run only when the load threw.
    FAIL() << c.what << ": loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file(), c.file) << e.what();
    EXPECT_EQ(e.pointer(), c.pointer) << e.what();
    // File and pointer must match exactly, but only a part of the expectation is compared, since
    // some go on with long lists of names.
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    const std::string message = e.what();
    // The parts must also be joined in this form: "scenes/bad.json: /objects/1/layer: expected ",
    // or "scenes/bad.json: expected " when the pointer is empty and its colon is left out.
    EXPECT_NE(
        message.find(c.file + ": " + (c.pointer.empty() ? "" : c.pointer + ": ") + "expected "),
        std::string::npos)
        << message;
  }
  // In most rows Good and its child Kid come before the bad object, so an unfinished clean-up
  // would show in this count.
  EXPECT_EQ(scene().objectCount(), objectsBefore) << "nothing of the failed file is left";
  std::vector<SceneObject*> roots;
  scene().GetRootObjects(roots);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "Existing");
  // Passing true includes inactive objects, so a Probe left on a switched-off object would be
  // found as well.
  EXPECT_EQ(scene().FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(Probe::created, 0) << "no OnCreate for a file that failed";
}

INSTANTIATE_TEST_SUITE_P(Malformed, SceneLoaderErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores: "id with a
                           // slash" becomes "id_with_a_slash". The results must also stay
                           // distinct, or the suite cannot be registered. The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (char ch : std::string(param.param.what))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(SceneFileErrors, JsonNestedExactlyToTheLimitParses) {
  // The object is one level and the 255 arrays are the rest, which gives 256.
  const nlohmann::json j = AssetFiles::ParseJson(
      R"({"a": )" + std::string(255, '[') + "1" + std::string(255, ']') + "}", "deep.json");
  const nlohmann::json* inner = &j["a"];
  // Starts at 1 for the outer object; each array opened adds one, so 255 steps end at 256 with the
  // number 1 in hand.
  int depth = 1;
  while (inner->is_array()) {
    inner = &(*inner)[0];
    ++depth;
  }
  EXPECT_EQ(depth, 256);
  EXPECT_EQ(*inner, 1);
}

TEST(SceneFileErrors, ScenePathsAndMissingFilesAreRefused) {
  TempAssets assets;
  // The file really exists and holds a valid scene, so the refusal comes from its path and not
  // from a failed read.
  std::ofstream(assets.root().parent_path() / "escaped_scene.json") << R"({"objects": []})";
  Engine engine(assets.root());
  SceneLoader loader(engine.scene());
  // Three ways out: climbing at the start, an absolute path, and a climb hidden behind a folder
  // name, where "scenes/../.." ends one level above the root.
  for (const std::string& path : {std::string("../escaped_scene.json"), std::string("/etc/passwd"),
                                  std::string("scenes/../../escaped_scene.json")}) {
    try {
      loader.LoadScene(path);
      // Records the failure without leaving the test, so the other paths are still tried and the
      // file is still removed at the end.
      ADD_FAILURE() << path << " loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_NE(e.expected().find("a path inside the assets folder"), std::string::npos)
          << e.what();
    }
  }
  // A path inside the folder with no file behind it raises the same error type, so callers need
  // only one catch.
  EXPECT_THROW(loader.LoadScene("scenes/missing.json"), LoadError);
  std::filesystem::remove(assets.root().parent_path() / "escaped_scene.json");
}

}  // namespace
