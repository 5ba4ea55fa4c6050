// The animator's state machine: triggers fire once and are consumed, ResetTrigger, bool and float
// conditions, exit times paced by a float, unscaled time, restarts on re-enable, blends, and
// names the controller does not have.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "anim_fixture.h"
#include "platform/services/log.h"

using namespace platform;

namespace {

// The machine shared by several tests. Idle leads to A, Run or Fast. A leaves on the same trigger
// that enters it, so a trigger that was not consumed would show as B. Run ignores "go". Fast is
// entered above 0.5 and left below 0.2, so values between keep the present state. Transitions are
// instant except Fast to Idle, which blends for 0.25 s.
constexpr const char* kMachine = R"({
  "parameters": [{"name": "go", "type": "Trigger"}, {"name": "run", "type": "Bool"},
                 {"name": "speed", "type": "Float"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "motion": "None", "transitions": [
      {"to": "A", "conditions": [{"parameter": "go"}], "duration": 0},
      {"to": "Run", "conditions": [{"parameter": "run"}], "duration": 0},
      {"to": "Fast", "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.5}], "duration": 0}]},
    {"name": "A", "motion": "Pop", "loop": true, "transitions": [
      {"to": "B", "conditions": [{"parameter": "go"}], "duration": 0}]},
    {"name": "B", "motion": "None"},
    {"name": "Run", "motion": "Run", "loop": true, "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "run", "mode": "IfNot"}], "duration": 0}]},
    {"name": "Fast", "motion": "Run", "loop": true, "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0.2}], "duration": 0.25}]}
  ]}]})";

// Counts captured log entries of warning level that contain the text. Callers include the
// quotation marks in it, so a short name such as "go" does not match inside a longer word.
int WarningsNaming(std::string_view text) {
  int n = 0;
  for (const Log::Entry& e : Log::Captured()) {
    if (e.level == Log::Level::Warning && e.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

class AnimatorTest : public anim_test::AnimFixture {};

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
  Animator& a = MakeAnimator(Controller(kMachine));
  a.SetTrigger("go");
  EXPECT_TRUE(a.GetBool("go")) << "set until a transition takes it";
  RunFrames(1);
  EXPECT_EQ(a.currentStateName(0), "A");
  EXPECT_FALSE(a.GetBool("go"));
  // Two more frames give A's own transition the chance to fire; a trigger left set would have
  // moved the machine on to B.
  RunFrames(2);
  EXPECT_EQ(a.currentStateName(0), "A") << "A -> B tests the same trigger: it must not fire again";
}

TEST_F(AnimatorTest, AnAnyStateTransitionReEntersItsStateOnlyWhenItSaysSo) {
  // The two any-state transitions are alike but for canTransitionToSelf, so a difference in
  // outcome comes from that flag.
  Animator& a = MakeAnimator(Controller(R"({
    "parameters": [{"name": "hit", "type": "Trigger"}, {"name": "flash", "type": "Trigger"}],
    "layers": [{"name": "Base", "anyState": [
        {"to": "Hit", "conditions": [{"parameter": "hit"}], "duration": 0},
        {"to": "Flash", "conditions": [{"parameter": "flash"}], "duration": 0,
         "canTransitionToSelf": true}],
      "states": [{"name": "Idle", "motion": "None"}, {"name": "Hit", "motion": "Pop", "loop": true},
                 {"name": "Flash", "motion": "Pop", "loop": true}]}]})"));
  for (const char* trigger : {"hit", "flash"}) {
    SCOPED_TRACE(trigger);
    // Compared as a string, because == on two char pointers would compare addresses.
    const bool reEnters = std::string(trigger) == "flash";
    a.SetTrigger(trigger);
    RunFrames(1);
    ASSERT_EQ(a.currentStateName(0), reEnters ? "Flash" : "Hit");
    RunFrames(10);
    const float played = a.normalizedTime(0);
    ASSERT_GT(played, 0.0f);
    // The state is already the current one, so this second trigger asks for re-entry. Restarted,
    // the time drops below the saved value; otherwise one more frame carries it past.
    a.SetTrigger(trigger);
    RunFrames(1);
    if (reEnters) {
      EXPECT_LT(a.normalizedTime(0), played) << "started over";
      EXPECT_FALSE(a.GetBool(trigger)) << "taken by the transition";
    } else {
      EXPECT_GT(a.normalizedTime(0), played) << "played on";
      EXPECT_TRUE(a.GetBool(trigger)) << "no transition took it";
      // Nothing consumed "hit", so it must be cleared before the "flash" round: left set, its
      // any-state transition could pull the machine out of Flash again.
      a.ResetTrigger(trigger);
    }
  }
}

TEST_F(AnimatorTest, ATriggerNoTransitionTestsWaitsAndResetTriggerClearsIt) {
  Animator& a = MakeAnimator(Controller(kMachine));
  a.SetBool("run", true);
  RunFrames(1);
  a.SetTrigger("go");  // Run has no transition on it
  RunFrames(3);
  EXPECT_EQ(a.currentStateName(0), "Run");
  EXPECT_TRUE(a.GetBool("go"));
  // Cleared while still in Run. If "go" were set on the return to Idle, Idle's first transition
  // would take it and the machine would end in A.
  a.ResetTrigger("go");
  a.SetBool("run", false);
  RunFrames(3);
  EXPECT_EQ(a.currentStateName(0), "Idle") << "the cleared trigger did not fire from Idle";
  EXPECT_FALSE(a.GetBool("go"));
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
  Animator& a = MakeAnimator(Controller(kMachine));
  struct Step {
    const char* param;
    float value;
    const char* state;
  };
  // The rows depend on their order, each starting from the state the row before left. 0.5 does not
  // enter Fast because Greater is strict, and 0.3 stays in Fast because it lies between the two
  // thresholds.
  const Step steps[] = {
      {"run", 1, "Run"},       {"run", 0, "Idle"},      {"speed", 0.5f, "Idle"},  // not over 0.5
      {"speed", 0.6f, "Fast"}, {"speed", 0.3f, "Fast"},                           // not under 0.2
      {"speed", 0.1f, "Idle"},
  };
  for (const Step& s : steps) {
    // The setter must match the parameter's type; a mismatched one changes nothing and logs a
    // warning.
    if (std::string_view(s.param) == "run") {
      a.SetBool("run", s.value != 0);
    } else {
      a.SetFloat("speed", s.value);
    }
    RunFrames(1);
    EXPECT_EQ(a.currentStateName(0), s.state) << s.param << " = " << s.value;
  }
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.1f);
  // During a blend the current state is already the destination: the last row saw "Idle" while
  // this transition was still running.
  EXPECT_TRUE(a.IsInTransition(0)) << "Fast -> Idle blends for 0.25 s";
  RunFrames(15);
  EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, AFloatPacesAStateAndItsExitTime) {
  AnimatorController& c = Controller(R"({
    "parameters": [{"name": "attackSpeed", "type": "Float", "defaultFloat": 1}],
    "layers": [{"name": "Base", "defaultState": "Attack", "states": [
      {"name": "Attack", "motion": "AttackRight", "duration": 0.5, "speedParameter": "attackSpeed",
       "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]},
      {"name": "Idle", "motion": "Idle", "loop": true}]}]})");
  struct Case {
    float pace;
    const char* stateAfter;
    float normalized;
  };
  // 16 frames: 0.267 s, past the 0.25 s a pace of 2 needs.
  const Case cases[] = {{1, "Attack", 0.533f}, {2, "Idle", 0}, {0, "Attack", 0}, {-1, "Attack", 0}};
  for (const Case& k : cases) {
    // A new animator for each pace, so every case starts at the beginning of the attack.
    Animator& a = MakeAnimator(c);
    a.SetFloat("attackSpeed", k.pace);
    RunFrames(16);
    EXPECT_EQ(a.currentStateName(0), k.stateAfter) << "pace " << k.pace;
    EXPECT_NEAR(a.normalizedTime(0), k.normalized, 0.01f) << "pace " << k.pace;
    a.object().scene().Destroy(a.object());
  }
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
  AnimatorController& c = Controller(kMachine);
  Animator& scaled = MakeAnimator(c);
  Animator& unscaled = MakeAnimator(c);
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  scaled.SetBool("run", true);
  unscaled.SetBool("run", true);
  // One frame at normal speed brings both animators into Run at the same point, so one saved time
  // serves as the baseline for both.
  RunFrames(1);
  engine->SetTimeScale(0);
  const float before = scaled.normalizedTime(0);
  RunFrames(10);
  EXPECT_FLOAT_EQ(scaled.normalizedTime(0), before);
  // Ten frames are 0.167 s of real time, which must advance the run cycle by more than a fifth.
  EXPECT_GT(unscaled.normalizedTime(0), before + 0.2f);
}

TEST_F(AnimatorTest, SwitchedBackOnItRestartsInItsDefaultStateAndKeepsParameters) {
  Animator& a = MakeAnimator(Controller(kMachine));
  a.SetBool("run", true);
  RunFrames(5);
  ASSERT_EQ(a.currentStateName(0), "Run");
  a.SetEnabled(false);
  const float t = a.normalizedTime(0);
  RunFrames(5);
  EXPECT_FLOAT_EQ(a.normalizedTime(0), t) << "a disabled animator does not advance";
  a.SetEnabled(true);
  // Read without running a frame: enabling itself resets the state.
  EXPECT_EQ(a.currentStateName(0), "Idle");
  // Because the bool survived, the next frame goes straight back to Run.
  EXPECT_TRUE(a.GetBool("run"));
  RunFrames(1);
  EXPECT_EQ(a.currentStateName(0), "Run");
  // Switching the whole object off and on restarts the animator too, even with no frame between.
  a.object().SetActive(false);
  a.object().SetActive(true);
  EXPECT_EQ(a.currentStateName(0), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceEachAndChangeNothing) {
  Animator& a = MakeAnimator(Controller(kMachine));
  a.SetTrigger("nope");
  a.SetTrigger("nope");
  a.SetBool("nope", true);
  // The read of an unknown float gives 0 and counts as naming "nope" as well: the four calls so
  // far must leave a single warning between them.
  EXPECT_EQ(a.GetFloat("nope"), 0.0f);
  a.SetBool("go", true);  // a trigger, not a bool
  a.SetFloat("run", 1);   // a bool, not a float
  a.Play("Nowhere");
  // The machine has only layer 0, so index 3 is out of range and is reported as "layer 3".
  a.SetLayerWeight(3, 1);
  RunFrames(2);
  EXPECT_EQ(a.currentStateName(0), "Idle");
  EXPECT_FALSE(a.GetBool("go"));
  EXPECT_FALSE(a.GetBool("run"));
  EXPECT_EQ(WarningsNaming("\"nope\""), 1);
  EXPECT_EQ(WarningsNaming("\"go\""), 1);
  EXPECT_EQ(WarningsNaming("\"run\""), 1);
  EXPECT_EQ(WarningsNaming("\"Nowhere\""), 1);
  EXPECT_EQ(WarningsNaming("\"layer 3\""), 1);

  // An animator without a controller accepts calls, reports an empty state name and logs a warning
  // naming its object for the trigger and for Play.
  Animator& none = scene().CreateObject("Bare").AddComponent<Animator>();
  none.SetTrigger("go");
  none.Play("Idle");
  RunFrames(1);
  EXPECT_EQ(none.currentStateName(0), "");
  EXPECT_EQ(WarningsNaming("'Bare'"), 2);
}

TEST_F(AnimatorTest, PlayJumpsToAStateOnTheLayerThatHasIt) {
  Animator& a = MakeAnimator(Controller(kMachine));
  // No layer is passed; it is found from the state's name. The jump takes effect at once, without
  // a frame or a transition: Idle has none leading to B.
  a.Play("B");
  EXPECT_EQ(a.currentStateName(0), "B");
  EXPECT_FLOAT_EQ(a.normalizedTime(0), 0);
}

}  // namespace
