// The component index: what it lists, in which order, and the notices systems hear.
#include "platform/core/component_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// Drives a scene's component index from two sides: a recorder subscribed to Shape turns the
// notices it hears into text, and lookups by type are compared with the components a test made.
// The fixture subscribes the recorder before the test body runs, and Take() empties it, so a check
// sees just the notices since the previous one. Box derives from Shape and Other does not, which
// separates a match through the base type from an unrelated type.
class Shape : public Component {};
class Box : public Shape {};
class Other : public Component {};

[[maybe_unused]] const bool kRegistered = [] {
  TypeRegistry& r = TypeRegistry::Get();
  r.RegisterComponent<Box>("IndexTestBox");
  r.RegisterComponent<Other>("IndexTestOther");
  r.RegisterBase<Shape>();  // after its derived type: the index still lists Box under it
  return true;
}();

// Keeps text rather than component pointers, so a Removed notice can still be compared after its
// component is gone.
class Recorder : public ComponentListener {
 public:
  std::vector<std::string> heard;
  void OnComponentEvent(Component& c, ComponentEvent e) override {
    heard.push_back(c.name() + " " + ComponentEventName(e));
  }
};

class ComponentIndexTest : public testing_support::CoreFixture {
 protected:
  ComponentIndexTest() { scene().componentIndex().Subscribe<Shape>(recorder); }
  // The recorder member is destroyed before the base fixture, whose scene is still there at that
  // point, so the index must drop it here or it would keep a dangling listener.
  ~ComponentIndexTest() override { scene().componentIndex().Unsubscribe(recorder); }
  std::vector<std::string> Take() { return std::exchange(recorder.heard, {}); }
  Recorder recorder;
};

TEST_F(ComponentIndexTest, EveryChangeOfLifeOrActivityIsHeard) {
  SceneObject& parent = scene().CreateObject("P");
  SceneObject& a = scene().CreateObject("A", &parent.transform());
  SceneObject& off = scene().CreateObject("Off", &parent.transform());
  off.SetActive(false);
  Box& box = a.AddComponent<Box>();
  // Off is already inactive, yet its Added notice is expected: being listed does not depend on
  // activity.
  off.AddComponent<Box>();
  a.AddComponent<Other>();  // another type: not heard
  EXPECT_EQ(Take(), (std::vector<std::string>{"A Added", "Off Added"}));

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
  };
  // These are steps on one scene, not independent cases: each starts from the state the last one
  // left, so their order matters. The copy is heard as A because its notice comes inside
  // Instantiate, before SetName runs.
  std::vector<Case> cases = {
      {"disable", [&] { box.SetEnabled(false); }, {"A Disabled"}},
      {"disable again", [&] { box.SetEnabled(false); }, {}},
      {"enable", [&] { box.SetEnabled(true); }, {"A Enabled"}},
      {"switch the object off", [&] { a.SetActive(false); }, {"A Deactivated"}},
      {"switch it on", [&] { a.SetActive(true); }, {"A Activated"}},
      // The child switched off itself stays inactive: only A hears.
      {"switch the parent off", [&] { parent.SetActive(false); }, {"A Deactivated"}},
      {"switch the parent on", [&] { parent.SetActive(true); }, {"A Activated"}},
      {"move under an inactive parent",
       [&] { a.transform().SetParent(&off.transform()); },
       {"A Deactivated"}},
      {"move back", [&] { a.transform().SetParent(&parent.transform()); }, {"A Activated"}},
      {"copy", [&] { scene().Instantiate(a).SetName("Copy"); }, {"A Added"}},
      {"destroy later: nothing yet", [&] { scene().Destroy(a); }, {}},
      {"the frame ends", [&] { RunFrames(1); }, {"A Removed"}},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(Take(), c.heard) << c.what;
  }

  SceneObject& kept = scene().CreateObject("Kept");
  kept.AddComponent<Box>();
  kept.KeepAcrossLoads();
  // Drops the Added notice of Kept, so the next list holds only what the unload causes.
  Take();
  scene().UnloadLevel();
  std::vector<std::string> unloaded = Take();
  std::sort(unloaded.begin(), unloaded.end());
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Copy Removed", "Off Removed"}))
      << "the level's components go, kept ones stay";
}

TEST_F(ComponentIndexTest, ListsByTypeAndBaseInCreationOrder) {
  // B is made before A, so a list sorted by object name would fail the order checks.
  SceneObject& b = scene().CreateObject("B");
  SceneObject& a = scene().CreateObject("A");
  Box& first = b.AddComponent<Box>();
  Box& second = a.AddComponent<Box>();
  Box& hidden = a.AddComponent<Box>();
  hidden.SetEnabled(false);
  const ComponentIndex& index = scene().componentIndex();
  ASSERT_EQ(index.All<Shape>().size(), 3u);
  EXPECT_EQ(index.All<Shape>()[0], &first);
  EXPECT_EQ(index.All<Box>()[1], &second);
  EXPECT_TRUE(index.All<Other>().empty());

  std::vector<Box*> live;
  index.Collect(live);
  EXPECT_EQ(live, (std::vector<Box*>{&first, &second}));
  live.clear();
  index.Collect(live, true);
  EXPECT_EQ(live.size(), 3u);

  scene().DestroyImmediate(first);
  live.clear();
  index.Collect(live, true);
  EXPECT_EQ(live, (std::vector<Box*>{&second, &hidden})) << "destroyed ones are skipped at once";
  RunFrames(1);
  EXPECT_EQ(index.All<Shape>().size(), 2u) << "and dropped at the end of the frame";
}

TEST_F(ComponentIndexTest, AListenerMayUnsubscribeOrAddComponentsWhileHearing) {
  class Adder : public ComponentListener {
   public:
    Scene* scene = nullptr;
    int heard = 0;
    void OnComponentEvent(Component& c, ComponentEvent e) override {
      ++heard;
      if (e == ComponentEvent::Added && c.name() == "First") {
        // Unsubscribing before Second is made keeps the nested notice away from this listener, so
        // heard stays at 1.
        scene->componentIndex().Unsubscribe(*this);
        scene->CreateObject("Second").AddComponent<Box>();
      }
    }
  } adder;
  adder.scene = &scene();
  scene().componentIndex().Subscribe<Box>(adder);
  scene().CreateObject("First").AddComponent<Box>();
  EXPECT_EQ(adder.heard, 1);
  // The recorder subscribed earlier than adder, but this order holds only if adder is told of
  // First before the recorder is.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Second Added", "First Added"}))
      << "the nested notice is heard first, then the outer one goes on";
}

}  // namespace
