// Scene files: every field kind read from JSON, object settings, the three reference forms,
// OnCreate after references, authored events from data, and loading by build index.
#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

// Asks for a level from inside a frame (OnFrame) or from inside a load (OnCreate).
class SceneSwitcher : public Component {
 public:
  // Static, so the count survives the components, which are destroyed with their level.
  static inline int frames = 0;
  // A build index to ask for; -1 means ask for nothing, and 0 is a valid index.
  int32_t onFrame = -1;
  int32_t onCreate = -1;
  void Describe(Fields& f) override {
    // These names are the keys a scene file uses under "fields".
    f.Field("onFrame", onFrame);
    f.Field("onCreate", onCreate);
  }
  void OnCreate() override {
    // Runs while the level holding this component is still being loaded.
    if (onCreate >= 0) object().scene().engine().LoadSceneImmediate(onCreate);
  }
  void OnFrame() override {
    // Counted before the request, so the frame that asks for another level is included.
    ++frames;
    // exchange puts -1 back before the call is made, so the request goes out once even if this
    // component runs further frames.
    if (onFrame >= 0) object().scene().engine().LoadSceneImmediate(std::exchange(onFrame, -1));
  }
};

class SceneLoaderTest : public testing_support::CoreFixture {
 protected:
  // Probe's counter is shared by all tests in the program, so each test starts it from zero.
  SceneLoaderTest() {
    RegisterReflectionTestTypes();
    Probe::created = 0;
  }
  // The roots come back in the order of the file's "objects", which the tests rely on when they
  // index the result.
  std::vector<SceneObject*> Load(const std::string& text) {
    return SceneLoader(scene()).LoadSceneText(text, "scenes/test.json");
  }
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKind) {
  // The handle is kept to check that the loader turned the sprite's name into the catalogue's own
  // entry.
  const int icon = engine->assets().Declare(AssetKind::Sprite, "coin_icon");
  auto roots = Load(R"({"objects": [{"name": "G", "components": [{"type": "Gadget", "fields": {
      "flag": true, "count": -12, "big": 9007199254740993, "speed": 0.25, "label": "文字",
      "mood": "Angry", "size": [1, 2], "offset": [1, 2, 3], "box": [1, 2, 3, 4],
      "turn": {"euler": [0, 90, 0]}, "tint": "#FF800040",
      "curve": [{"time": 1, "value": 2, "inSlope": 3}, {"time": 0, "value": 5}],
      "sprite": "coin_icon",
      "step": {"at": 2.5, "weights": [0.5, 1]},
      "numbers": [3, 4, 5],
      "steps": [{"count": 1}, {"count": 2, "weights": []}],
      "bits": [true, false, true],
      "moods": ["Calm", 3]
  }}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* g = roots[0]->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, -12);
  // This number is 2^53 + 1. A trip through double would round it to 9007199254740992.
  EXPECT_EQ(g->big, 9007199254740993LL) << "int64 keeps every digit";
  EXPECT_FLOAT_EQ(g->speed, 0.25f);
  EXPECT_EQ(g->label, "文字");
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->size, glm::vec2(1, 2));
  EXPECT_EQ(g->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(g->box, glm::vec4(1, 2, 3, 4));
  glm::vec3 fwd = g->turn * glm::vec3(0, 0, 1);
  EXPECT_NEAR(fwd.x, 1.0f, 1e-5f) << "a 90 degree turn about y points +z at +x";
  EXPECT_FLOAT_EQ(g->tint.r, 1.0f);
  // The colour is read as pairs of hex digits in the order red, green, blue, alpha: 80 is 128 and
  // 40 is 64, each divided by 255.
  EXPECT_FLOAT_EQ(g->tint.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(g->tint.a, 64.0f / 255.0f);
  ASSERT_EQ(g->curve.keys().size(), 2u);
  EXPECT_FLOAT_EQ(g->curve.keys()[0].time, 0.0f) << "keys are sorted by time";
  // The file lists time 1 before time 0, so after sorting the key with slope 3 has moved to index
  // 1, and its slope has moved with it.
  EXPECT_FLOAT_EQ(g->curve.keys()[1].inSlope, 3.0f);
  EXPECT_EQ(g->sprite.name, "coin_icon");
  EXPECT_EQ(g->sprite.handle, icon);
  EXPECT_FLOAT_EQ(g->step.at, 2.5f);
  EXPECT_EQ(g->step.count, 0) << "a field missing from a record keeps its default";
  EXPECT_EQ(g->step.weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(g->numbers, (std::vector<int32_t>{3, 4, 5}));
  ASSERT_EQ(g->steps.size(), 2u);
  // The second step gives an empty weights list, which must not disturb the count read beside it.
  EXPECT_EQ(g->steps[1].count, 2);
  EXPECT_EQ(g->bits, (std::vector<bool>{true, false, true}));
  // "Calm" is given by name and Angry by its number, 3, in the same array.
  EXPECT_EQ(g->moods, (std::vector<Mood>{Mood::Calm, Mood::Angry})) << "enums by name or number";
}

TEST_F(SceneLoaderTest, AlternativeValueFormsAndDefaults) {
  auto roots = Load(R"({"objects": [{"components": [{"type": "Gadget", "enabled": false, "fields": {
      "count": 3.0, "tint": [0.5, 0.25, 1], "turn": [0, 0, 0, 2], "mood": 0
  }}]}]})");
  auto* g = roots[0]->GetComponent<Gadget>();
  EXPECT_FALSE(g->enabled());
  EXPECT_EQ(g->count, 3) << "a whole number written 3.0 is an int";
  EXPECT_EQ(g->tint, Color(0.5f, 0.25f, 1.0f, 1.0f)) << "alpha defaults to 1";
  // The file gives [0, 0, 0, 2], of length 2, so w is divided down to 1.
  EXPECT_FLOAT_EQ(g->turn.w, 1.0f) << "rotations are normalised";
  EXPECT_EQ(g->mood, Mood::Calm);
  EXPECT_FLOAT_EQ(g->speed, 1.5f) << "missing fields keep the default";
  EXPECT_EQ(g->label, "default");
  // With neither a name nor an id in the file, this is the name the object falls back to.
  EXPECT_EQ(roots[0]->name(), "Object");
}

TEST_F(SceneLoaderTest, ObjectSettingsAndChildren) {
  auto roots = Load(R"({"objects": [
      {"id": "a", "active": false, "layer": 8, "keep": true, "position": [1, 2, 3],
       "euler": [0, 180, 0], "scale": [2, 2, 2],
       "children": [{"name": "Arm", "children": [{"name": "Hand", "position": [0, 1, 0]}]}]},
      {"name": "B", "rotation": [0, 0, 0, 1], "layer": 31}]})");
  ASSERT_EQ(roots.size(), 2u);
  SceneObject& a = *roots[0];
  EXPECT_EQ(a.name(), "a") << "an object without a name is named by its id";
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(a.layer(), 8);
  EXPECT_TRUE(a.keptAcrossLoads());
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a.transform().localScale(), glm::vec3(2));
  // Half a turn about y points forward from +z to -z. The sine and cosine of the angle are not
  // exact in floats, hence the tolerance.
  EXPECT_NEAR(a.transform().forward().z, -1.0f, 1e-5f);
  // The path starts below a, so it names the child and grandchild but not a itself.
  Transform* hand = a.transform().Find("Arm/Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(roots[1]->name(), "B");
  EXPECT_EQ(roots[1]->layer(), 31) << "the last layer";
}

// A Gadget of another kind, listed before the plain one.
class LoudGadget : public Gadget {};

TEST_F(SceneLoaderTest, ATypedReferencePrefersTheExactTypeToADerivedOneListedFirst) {
  // The subclass needs an entry of its own; being derived from a registered type does not make its
  // name known to the loader.
  TypeRegistry::Get().RegisterComponent<LoudGadget>("LoudGadget");
  auto roots = Load(R"({"objects": [
      {"id": "g", "name": "G", "components": [{"type": "Probe"}, {"type": "Gadget", "fields": {
        "peer": "#t@Gadget", "target": "#t@Target"}}]},
      {"id": "t", "name": "T", "components": [{"type": "LoudGadget"}, {"type": "Target"},
                                              {"type": "Gadget"}]}]})");
  const Gadget* g = roots[0]->GetComponent<Gadget>();
  const SceneObject& t = *roots[1];
  ASSERT_NE(g->peer.get(), nullptr);
  // The list keeps the file's order: LoudGadget 0, Target 1, Gadget 2. A search that took the
  // first component convertible to Gadget would stop at index 0.
  EXPECT_EQ(g->peer.get(), t.components()[2].get()) << "the plain Gadget, not the LoudGadget";
  EXPECT_EQ(g->target.get(), t.GetComponent<Target>());
}

TEST_F(SceneLoaderTest, ResolvesTheThreeReferenceFormsBeforeOnCreate) {
  // The first object refers to the second, which comes later in the file, so references can be set
  // only after all objects and components have been made.
  auto roots = Load(R"({"objects": [
      {"id": "g", "name": "G", "components": [
        {"type": "Gadget", "fields": {
          "other": "#t", "anchor": "#t/Arm/Hand", "peer": "#t@Gadget", "target": "#t", "hittable": "#t",
          "points": ["#g", "#t/Arm", null]}},
        {"type": "Probe", "fields": {"watch": "#t/Arm"}}]},
      {"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Gadget"}],
       "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}]})");
  SceneObject& g = *roots[0];
  SceneObject& t = *roots[1];
  auto* gadget = g.GetComponent<Gadget>();
  EXPECT_EQ(gadget->other.get(), &t) << "#id names the object";
  EXPECT_EQ(gadget->anchor.get(), t.transform().Find("Arm/Hand"))
      << "#id/Child/Path names a descendant";
  EXPECT_EQ(gadget->peer.get(), t.GetComponent<Gadget>()) << "#id@Type names a component";
  EXPECT_EQ(gadget->target.get(), t.GetComponent<Target>())
      << "#id gives a component field the first fitting one";
  // Target reaches IHittable through a base class, so the cast gives the address of that part of
  // the object for the comparison.
  EXPECT_EQ(gadget->hittable.get(), static_cast<IHittable*>(t.GetComponent<Target>()))
      << "an interface field takes the first component that implements it";
  ASSERT_EQ(gadget->points.size(), 3u);
  EXPECT_EQ(gadget->points[0].get(), &g.transform());
  EXPECT_EQ(gadget->points[1].get(), t.transform().Find("Arm"));
  // A null in a list keeps its place as an empty reference, which is why the size is still 3.
  EXPECT_FALSE(gadget->points[2]);
  auto* probe = g.GetComponent<Probe>();
  EXPECT_EQ(Probe::created, 1);
  EXPECT_TRUE(probe->watchSetAtCreate) << "OnCreate runs after every reference of the file is set";
}

TEST_F(SceneLoaderTest, LoadsAuthoredEventsThatCallMethodsWithArguments) {
  auto roots = Load(R"({"objects": [
      {"id": "g", "components": [{"type": "Gadget", "fields": {"onFire": [
        {"target": "#t", "method": "Hit"},
        {"target": "#t@Target", "method": "Add", "args": [4, 0.5, true, "hi", "#g"]},
        {"target": "#g", "method": "Fire"},
        {"target": "#t/Child", "method": "SetActive", "args": [false]},
        {"target": "#t", "method": "Aim", "args": ["#t/Child"]}
      ]}}]},
      {"id": "t", "components": [{"type": "Target"}], "children": [{"name": "Child"}]}]})");
  auto* gadget = roots[0]->GetComponent<Gadget>();
  ASSERT_EQ(gadget->onFire.calls().size(), 5u);
  // Runs the five calls in the order written; the target's log then shows Hit, Add and Aim in that
  // order.
  gadget->onFire.Invoke();
  auto* target = roots[1]->GetComponent<Target>();
  // The second call mixes all argument kinds: the integer 4, the float 0.5 printed with six
  // decimals, a bool, a text and a reference.
  EXPECT_EQ(target->log,
            (std::vector<std::string>{"Hit", "Add 4 0.500000 true hi object", "Aim Child"}))
      << "an object argument is given as the parameter's type";
  EXPECT_EQ(gadget->fired, 1) << "#id alone finds the first component with the method";
  // The target is the child object itself, which has no components listed, so the method is found
  // on the object.
  EXPECT_FALSE(roots[1]->transform().Find("Child")->object().activeSelf())
      << "SceneObject's SetActive";
}

TEST_F(SceneLoaderTest, LoadsTheSceneAtABuildIndexAtTheEndOfTheFrame) {
  TempAssets assets;
  // The list's positions are the build indices: "scenes/one.json" is 0 and "scenes/two.json" is 1.
  assets.Write("scenes/build.json", R"(["scenes/one.json", "scenes/two.json"])");
  assets.Write("scenes/one.json", R"({"objects": [{"name": "One"}]})");
  assets.Write("scenes/two.json",
               R"({"objects": [{"name": "Two", "components": [{"type": "Probe"}]}]})");
  // The engine is rebuilt only after the files are in place, so it works on the temporary folder
  // from its start.
  engine.reset();
  engine = std::make_unique<Engine>(assets.root());
  // Asked for outside a frame, this takes effect before it returns: One is there without a frame
  // being run.
  engine->LoadSceneImmediate(0);
  ASSERT_NE(scene().Find("One"), nullptr);

  engine->LoadScene(1);
  EXPECT_NE(scene().Find("One"), nullptr) << "nothing changes before the end of the frame";
  // The switch takes place at the end of this one frame: the old level goes, the next is loaded
  // and its OnCreate runs.
  RunFrames(1);
  EXPECT_EQ(scene().Find("One"), nullptr);
  EXPECT_NE(scene().Find("Two"), nullptr);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_EQ(Probe::created, 1);
}

TEST_F(SceneLoaderTest, ALoadAskedForNowInsideAFrameOrALoadWaitsForTheEndOfTheFrame) {
  // Unloading at once would free the objects whose hooks are running.
  TypeRegistry::Get().RegisterComponent<SceneSwitcher>("SceneSwitcher");
  // Static and shared with the other test that uses this component, so it is cleared before
  // counting.
  SceneSwitcher::frames = 0;
  TempAssets assets;
  assets.Write("scenes/build.json",
               R"(["scenes/one.json", "scenes/two.json", "scenes/three.json"])");
  // The first object asks for level 1 in the middle of the frame and the second only counts, to
  // show whether objects after the request still get their turn.
  assets.Write("scenes/one.json", R"({"objects": [
      {"name": "One", "components": [{"type": "SceneSwitcher", "fields": {"onFrame": 1}}]},
      {"name": "OneB", "components": [{"type": "SceneSwitcher"}]}]})");
  // This level asks for index 2 from OnCreate, while it is itself still being loaded.
  assets.Write("scenes/two.json", R"({"objects": [
      {"name": "Two", "components": [{"type": "SceneSwitcher", "fields": {"onCreate": 2}}]}]})");
  assets.Write("scenes/three.json", R"({"objects": [{"name": "Three"}]})");
  engine.reset();
  engine = std::make_unique<Engine>(assets.root());
  engine->LoadSceneImmediate(0);

  RunFrames(1);
  // Both switchers of level one ran. A count of 1 would mean the level was torn down right after
  // the first.
  EXPECT_EQ(SceneSwitcher::frames, 2) << "the rest of the frame runs on the old level";
  // Two already asked for Three, yet it is still here: a request made during the load waits for
  // the next frame's end instead of being served in the same one.
  EXPECT_NE(scene().Find("Two"), nullptr);
  EXPECT_EQ(scene().Find("One"), nullptr);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  // The postponed request leaves a warning in the log, since the caller asked for an immediate
  // load.
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "end of the frame"));

  RunFrames(1);
  EXPECT_NE(scene().Find("Three"), nullptr) << "asked for while two loaded";
  EXPECT_EQ(scene().Find("Two"), nullptr);
  EXPECT_EQ(engine->activeSceneIndex(), 2);
}

TEST_F(SceneLoaderTest, ABadLevelAskedForDuringPlayLeavesTheCurrentOneRunning) {
  TypeRegistry::Get().RegisterComponent<SceneSwitcher>("SceneSwitcher");
  TempAssets assets;
  assets.Write("scenes/build.json", R"(["scenes/good.json", "scenes/bad.json"])");
  assets.Write("scenes/good.json",
               R"({"objects": [{"name": "Good", "components": [{"type": "SceneSwitcher"}]}]})");
  // Used by the one case that refers to this prefab; its fault must be reported under the prefab's
  // own path.
  assets.Write("prefabs/broken.json",
               R"({"components": [{"type": "Gadget", "fields": {"count": "many"}}]})");
  engine.reset();
  engine = std::make_unique<Engine>(assets.root());
  engine->LoadSceneImmediate(0);
  // Each bad file fails only where it is checked: a type, an asset, a reference, a prefab.
  struct Case {
    // The start of the expected log message: the blamed file, then the pointer within it.
    std::string file, where;
  } cases[] = {
      {R"({"objects": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
       "scenes/bad.json: /objects/1/components/0/type"},
      {R"({"objects": [{"components": [{"type": "Gadget", "fields": {"sprite": "ghost"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/sprite"},
      {R"({"objects": [{"components": [{"type": "Gadget", "fields": {"other": "#none"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/other"},
      {R"({"objects": [{"name": "A"}, {"prefab": "broken"}]})",
       "prefabs/broken.json: /components/0/fields/count"},
      {R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
       "scenes/bad.json: /objects/0/position/1"},
  };
  for (const Case& c : cases) {
    // Index 1 keeps the same path while the file behind it is replaced for each case, so the
    // loader has to read it afresh each time.
    assets.Write("scenes/bad.json", c.file);
    SceneSwitcher::frames = 0;
    // Without this, a message from an earlier case could satisfy the check.
    Log::ClearCaptured();
    engine->LoadScene(1);
    // During play a failed load is written to the log; no exception leaves the frame.
    RunFrames(1);
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, c.where)) << c.where;
    ASSERT_NE(scene().Find("Good"), nullptr) << c.where;
    // Only Good is counted, so objects made from the bad file before its error, such as "A", have
    // been taken back.
    EXPECT_EQ(scene().objectCount(), 1u) << c.where;
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    RunFrames(1);
    // Two frames of the one switcher: the frame at whose end the load failed, and the one after
    // it.
    EXPECT_EQ(SceneSwitcher::frames, 2) << "the old level still runs: " << c.where;
  }
}

TEST(BuildList, TheGameBuildListNamesExistingScenes) {
  // This test uses the project's own assets folder, not a temporary one.
  platform::Engine engine(testing_support::AssetsDir());
  // Needs at least one entry, because the loop below would pass without checking anything on an
  // empty list.
  ASSERT_GE(engine.sceneCount(), 1);
  for (const std::string& path : engine.buildList()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::AssetsDir() / path)) << path;
  }
}

}  // namespace
