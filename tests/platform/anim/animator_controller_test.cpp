// Controllers: every shipped one loads; bad ones are refused naming the place and what was
// expected; one made in code with a bad name leaves its animator inert, with an error.
#include "platform/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "anim_fixture.h"
#include "platform/core/load_error.h"
#include "platform/services/log.h"

using namespace platform;

namespace {

class AnimatorControllerTest : public anim_test::AnimFixture {};

TEST_F(AnimatorControllerTest, EveryShippedControllerLoads) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing_support::AssetsDir() / "data")) {
    const std::string stem = entry.path().stem().string();
    // The suffix has nine characters, and the length is tested first because a shorter stem would
    // make the start position wrap around. For bag_animator, 12 - 9 = 3, and the text from there
    // on is _animator.
    if (stem.size() < 9 || stem.substr(stem.size() - 9) != "_animator") continue;
    SCOPED_TRACE(stem);
    // The inner check sits inside EXPECT_NO_THROW, so a controller that fails to load is reported
    // under its own name and the loop goes on to the next.
    EXPECT_NO_THROW(EXPECT_TRUE(engine->dataAssets().Get<AnimatorController>(stem).resolved()));
    ++count;
  }
  // Without this the test would also pass if no file name matched the suffix.
  EXPECT_GE(count, 1);
}

// Each text has one defect, and the pointer must lead to that exact spot, with indices counted
// from zero. For a repeated name it is the second use that is refused. A transition with neither
// exit time nor condition is refused as a whole, so its pointer ends at the transition itself.
TEST_F(AnimatorControllerTest, BadControllersAreRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* pointer;
  };
  const Case cases[] = {
      {R"({"layers": []})", "/layers"},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "Z", "exitTime": 1}]}]}]})",
       "/layers/0/states/0/transitions/0/to"},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A",
          "conditions": [{"parameter": "nope"}]}]}]}]})",
       "/layers/0/states/0/transitions/0/conditions/0/parameter"},
      {R"({"parameters": [{"name": "b", "type": "Bool"}], "layers": [{"states": [{"name": "A",
          "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "Greater"}]}]}]}]})",
       "/layers/0/states/0/transitions/0/conditions/0/mode"},
      {R"({"parameters": [{"name": "t", "type": "Trigger"}], "layers": [{"states": [{"name": "A",
          "transitions": [{"to": "A", "conditions": [{"parameter": "t", "mode": "IfNot"}]}]}]}]})",
       "/layers/0/states/0/transitions/0/conditions/0/mode"},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
       "/layers/0/states/0/transitions/0"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "/layers/0/states/1/name"},
      {R"({"layers": [{"mask": ["Tail"], "states": [{"name": "A"}]}]})", "/layers/0/mask/0"},
      {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})",
       "/layers/0/defaultState"},
      {R"({"parameters": [{"name": "b", "type": "Bool"}],
          "layers": [{"states": [{"name": "A", "speedParameter": "b"}]}]})",
       "/layers/0/states/0/speedParameter"},
      {R"({"layers": [{"states": [{"name": "A", "duration": -1}]}]})",
       "/layers/0/states/0/duration"},
      {R"({"layers": [{"states": [{"name": "A", "motion": "Dance"}]}]})",
       "/layers/0/states/0/motion"},
      {R"({"parameters": [{"name": "p"}, {"name": "p"}], "layers": [{"states": [{"name": "A"}]}]})",
       "/parameters/1/name"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    try {
      Controller(k.json);
      // Reached only when loading did not throw. The failure is recorded without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.pointer(), k.pointer) << e.what();
      // The error must also say what would have been accepted, not just where the problem is.
      EXPECT_FALSE(e.expected().empty());
    }
  }
}

TEST_F(AnimatorControllerTest, AControllerMadeInCodeWithABadTargetLeavesTheAnimatorInert) {
  // Built directly in memory, so the checks made when a file is loaded do not run, and the bad
  // target is met only once an animator uses the controller.
  AnimatorController c;
  c.layers.resize(1);
  c.layers[0].states.resize(1);
  c.layers[0].states[0].name = "A";
  AnimatorTransition t;
  t.to = "Missing";
  // An exit time makes the transition acceptable in every other respect, which leaves the unknown
  // target as its one defect.
  t.exitTime = 1;
  c.layers[0].states[0].transitions.push_back(t);
  Animator& a = MakeAnimator(c);
  RunFrames(2);
  // An empty name means that no state was entered, not even A, which is itself valid. The error
  // logged must name the missing target.
  EXPECT_EQ(a.currentStateName(0), "");
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "Missing"));
}

}  // namespace
