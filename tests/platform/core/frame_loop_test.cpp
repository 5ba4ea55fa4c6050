// The frame order, hook opt-in, first-frame rules, the clock and its front door, and exceptions
// from hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// Drives the frame loop with small components that trace or count their own hooks. Tracer appends
// "tag.hook" here and PhysicsRecorder adds system phases to the same list, so one comparison
// covers how hooks and systems interleave. The fixture clears the list before each test, and tests
// clear it again before the part they check. Further tests read the clock, through the engine or
// through Time. The component types are registered by the constant at the end, whose initialiser
// runs before a test makes any of them.
std::vector<std::string> gTrace;

class Tracer : public Component {
 public:
  // Read at each hook. A tag set after AddComponent on an active object comes too late for
  // OnCreate, which records t.create; inside a batch OnCreate runs later and sees the new tag.
  std::string tag = "t";
  void OnCreate() override { gTrace.push_back(tag + ".create"); }
  void OnFirstFrame() override { gTrace.push_back(tag + ".first"); }
  void OnPhysicsStep() override { gTrace.push_back(tag + ".step"); }
  void OnFrame() override {
    gTrace.push_back(tag + ".frame");
    if (startRoutines) {
      // Cleared before the start, so one request gives one routine and not one per frame.
      startRoutines = false;
      StartRoutine(Waits());
    }
  }
  void OnAfterAnimation() override { gTrace.push_back(tag + ".after"); }
  void OnDestroy() override { gTrace.push_back(tag + ".destroy"); }
  void OnDrawDebug() override { gTrace.push_back(tag + ".debug"); }
  bool startRoutines = false;

 private:
  // Started from OnFrame, it resumes twice in the following frame: after the OnFrame hooks but
  // before animation, and again after rendering.
  Routine Waits() {
    co_await NextFrame();
    gTrace.push_back(tag + ".routine");
    co_await EndOfFrame();
    gTrace.push_back(tag + ".endOfFrame");
  }
};

// Counts how often the loop reaches it: it overrides only OnFrame.
class FrameOnly : public Component {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// Leaves its parent as it is created, as an effect that should not move with its spawner does.
class Loner : public Component {
 public:
  void OnCreate() override {
    gTrace.push_back(object().name() + ".create");
    // Takes the object out of its parent while OnCreate is being run over that parent's tree,
    // where a plain walk by index would pass over the next sibling.
    transform().SetParent(nullptr);
  }
};

// Hides another object on its first frame, as a menu hides its panels.
class Hider : public Component {
 public:
  // Must be set before the first frame, since OnFirstFrame uses it without a null check.
  SceneObject* hide = nullptr;
  void OnFirstFrame() override { hide->SetActive(false); }
};

// Counts the passes of three hooks.
class PassCounter : public Component {
 public:
  int frames = 0, steps = 0, afters = 0;
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++steps; }
  void OnAfterAnimation() override { ++afters; }
};

// Adds a PassCounter to its object from one hook, once, as a spawner adds an effect.
class Spawner : public Component {
 public:
  Hook from = kHookFrame;
  Ref<PassCounter> made;
  void OnFrame() override { Spawn(kHookFrame); }
  void OnPhysicsStep() override { Spawn(kHookPhysicsStep); }
  void OnAfterAnimation() override { Spawn(kHookAfterAnimation); }

 private:
  void Spawn(Hook now) {
    // The Ref is both the result and the once-only guard: as long as the added component lives,
    // later passes add nothing.
    if (now == from && !made) made = &object().AddComponent<PassCounter>();
  }
};

class Thrower : public Component {
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

// Puts system phases into the same trace as the hooks. It does not override InterfaceEvents,
// Layout or EndOfFrame, so those leave no entry in the expected lists.
class PhysicsRecorder : public EngineSystem {
 public:
  std::string_view systemName() const override { return "PhysicsRecorder"; }
  int order() const override { return SystemOrder::kPhysics; }
  void SampleInput() override { gTrace.push_back("input"); }
  void StepPhysics(float) override { gTrace.push_back("world.step"); }
  void Animate() override { gTrace.push_back("animate"); }
  void Render() override { gTrace.push_back("render"); }
};

class FrameLoopTest : public testing_support::CoreFixture {
 protected:
  FrameLoopTest() { gTrace.clear(); }
};

TEST_F(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
  engine->AddSystem(std::make_unique<PhysicsRecorder>());
  engine->SetDebugShapes(true);
  SceneObject& o = scene().CreateObject("O");
  Tracer& t = o.AddComponent<Tracer>();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"t.create"}));  // at once on an active object

  t.startRoutines = true;
  gTrace.clear();
  engine->Frame(0.021f);  // enough scaled time for exactly one physics step
  EXPECT_EQ(gTrace, (std::vector<std::string>{"input", "t.first", "t.step", "world.step", "t.frame",
                                              "animate", "t.after", "t.debug", "render"}));
  gTrace.clear();
  // Steps are 0.02 s long and the first frame left 0.001 s over. With 0.03 s more there are 0.031
  // s, which again gives one step and leaves 0.011 s.
  engine->Frame(0.03f);  // one more physics step
  EXPECT_EQ(gTrace,
            (std::vector<std::string>{"input", "t.step", "world.step", "t.frame", "t.routine",
                                      "animate", "t.after", "t.debug", "render", "t.endOfFrame"}));
  gTrace.clear();
  scene().Destroy(o);
  engine->Frame(0.001f);
  EXPECT_EQ(gTrace.back(), "t.destroy");  // deferred to the end of the frame
}

TEST_F(FrameLoopTest, EveryCreateOfABatchRunsBeforeAnyFirstFrame) {
  scene().BeginBatch();
  SceneObject& a = scene().CreateObject("A");
  a.AddComponent<Tracer>().tag = "a";
  SceneObject& b = scene().CreateObject("B", &a.transform());
  b.AddComponent<Tracer>().tag = "b";
  EXPECT_TRUE(gTrace.empty());
  scene().EndBatch();
  // Called on a alone: b gets its OnCreate as a child of a, after its parent.
  scene().RunCreate(a);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.create", "b.create"}));
  gTrace.clear();
  engine->Frame(0.02f);
  ASSERT_GE(gTrace.size(), 4u);
  // Both first frames must come before either physics step; a.first, a.step, b.first would be
  // wrong.
  EXPECT_EQ(std::vector<std::string>(gTrace.begin(), gTrace.begin() + 4),
            (std::vector<std::string>{"a.first", "b.first", "a.step", "b.step"}));
}

TEST_F(FrameLoopTest, AnOnCreateThatMovesItsObjectOutCostsNoSiblingItsOnCreate) {
  scene().BeginBatch();
  SceneObject& root = scene().CreateObject("Root");
  scene().CreateObject("A", &root.transform()).AddComponent<Loner>();
  scene().CreateObject("B", &root.transform()).AddComponent<Tracer>().tag = "b";
  scene().EndBatch();
  scene().RunCreate(root);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"A.create", "b.create"}));
}

TEST_F(FrameLoopTest, AnObjectHiddenByAnEarlierFirstFrameGetsItsOwnWhenShown) {
  SceneObject& panel = scene().CreateObject("Panel");
  // Hider is added before the panel's Tracer, so its first frame comes earlier and hides the panel
  // while the panel's own first frame is still due.
  scene().CreateObject("Menu").AddComponent<Hider>().hide = &panel;
  panel.AddComponent<Tracer>().tag = "panel";
  gTrace.clear();
  RunFrames(2);
  EXPECT_TRUE(gTrace.empty()) << "no hook reaches the hidden panel";
  panel.SetActive(true);
  RunFrames(1);
  ASSERT_FALSE(gTrace.empty());
  EXPECT_EQ(gTrace.front(), "panel.first");
}

TEST_F(FrameLoopTest, InactiveAndDisabledComponentsGetNoHooks) {
  SceneObject& o = scene().CreateObject("O");
  o.SetActive(false);
  Tracer& t = o.AddComponent<Tracer>();
  RunFrames(3);
  EXPECT_TRUE(gTrace.empty()) << "no OnCreate until the object is switched on";
  o.SetActive(true);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"t.create"}));
  // Disabled before any active frame has run, so OnFirstFrame is still owed and must be the first
  // entry once the component is enabled.
  t.SetEnabled(false);
  gTrace.clear();
  RunFrames(3);
  EXPECT_TRUE(gTrace.empty());
  t.SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(gTrace.front(), "t.first");
}

TEST_F(FrameLoopTest, HooksAreOptIn) {
  EXPECT_EQ(HookMaskOf<FrameOnly>(), kHookFrame);
  // Tracer overrides seven hooks, one bit each, so the seven low bits are set: 0x7F is 127.
  EXPECT_EQ(HookMaskOf<Tracer>(), 0x7F);
  FrameOnly& f = scene().CreateObject("F").AddComponent<FrameOnly>();
  RunFrames(5);
  EXPECT_EQ(f.frames, 5);
}

TEST_F(FrameLoopTest, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
  // Bad is made before Good, so its exception comes first in the pass; if it ended the pass, the
  // count of Good would stay at 0.
  scene().CreateObject("Bad").AddComponent<Thrower>();
  FrameOnly& after = scene().CreateObject("Good").AddComponent<FrameOnly>();
  RunFrames(2);
  EXPECT_EQ(after.frames, 2);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "OnFrame"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "'Bad'"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "boom"));
}

TEST_F(FrameLoopTest, PhysicsStepsFollowScaledTime) {
  Tracer& t = scene().CreateObject("O").AddComponent<Tracer>();
  (void)t;
  // Clears the trace on each call, so a count covers only its own frames.
  auto steps = [&](int frames) {
    gTrace.clear();
    RunFrames(frames);
    return std::count(gTrace.begin(), gTrace.end(), "t.step");
  };
  EXPECT_EQ(steps(60), 50) << "50 steps a second at time scale 1";
  // The 60 frames above gave 50 steps of 0.02 s, which is one second. At half scale that second
  // holds 0.5 s of game time in steps of 0.01 s, so the count is 50 again.
  engine->SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(engine->clock().fixedDeltaTime(), 0.01f);
  EXPECT_EQ(steps(60), 50) << "half the time, half the step: the same real rate";
  engine->SetTimeScale(0.0f);
  EXPECT_EQ(steps(60), 0) << "a paused game runs no physics step";
  EXPECT_FLOAT_EQ(engine->clock().deltaTime(), 0.0f);
  EXPECT_GT(engine->clock().unscaledDeltaTime(), 0.0f);
}

TEST_F(FrameLoopTest, TheTimeFrontDoorReadsAndSetsTheCurrentEnginesClock) {
  Time::SetScale(0.5f);
  engine->Frame(0.1f);
  EXPECT_FLOAT_EQ(Time::FrameSeconds(), 0.05f);
  EXPECT_FLOAT_EQ(Time::UnscaledFrameSeconds(), 0.1f);
  EXPECT_FLOAT_EQ(Time::StepSeconds(), 0.01f) << "the step follows the scale";
  // The totals are compared with double constants, which a float frame time such as 0.1f does not
  // match exactly, hence the tolerance.
  EXPECT_NEAR(Time::GameSeconds(), 0.05, 1e-6);
  EXPECT_NEAR(Time::RealSeconds(), 0.1, 1e-6);
  engine.reset();
  EXPECT_EQ(Time::FrameSeconds(), 0.0f) << "with no engine no time passes";
  EXPECT_EQ(Time::GameSeconds(), 0.0);
  Time::SetScale(2.0f);  // and there is nothing to set
}

TEST_F(FrameLoopTest, AStallIsCappedToAThirdOfASecond) {
  // Only game time is cut: deltaTime and time() advance by a third of a second, while the unscaled
  // values keep the full 5 seconds.
  engine->Frame(5.0f);
  EXPECT_FLOAT_EQ(engine->clock().deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine->clock().unscaledDeltaTime(), 5.0f);
  EXPECT_NEAR(engine->clock().time(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(engine->clock().realtimeSinceStartup(), 5.0, 1e-6);
}

TEST_F(FrameLoopTest, AComponentAddedDuringAHookPassWaitsForTheNextPass) {
  struct Case {
    const char* name;
    Hook from;
    // Selects the counter that belongs to the hook under test, so one loop can read frames, steps
    // or afters.
    int PassCounter::*count;
  };
  const Case cases[] = {
      {"OnFrame", kHookFrame, &PassCounter::frames},
      {"OnPhysicsStep", kHookPhysicsStep, &PassCounter::steps},
      {"OnAfterAnimation", kHookAfterAnimation, &PassCounter::afters},
  };
  for (const Case& c : cases) {
    SceneObject& o = scene().CreateObject(c.name);
    Spawner& spawner = o.AddComponent<Spawner>();
    // Has to be set before the frame runs, because the default would make every case spawn from
    // OnFrame.
    spawner.from = c.from;
    engine->Frame(0.02f);  // one physics step
    ASSERT_TRUE(spawner.made) << c.name;
    EXPECT_EQ(spawner.made.get()->*c.count, 0) << c.name << ": not in the pass that added it";
    engine->Frame(0.02f);
    EXPECT_EQ(spawner.made.get()->*c.count, 1) << c.name << ": in the next one";
    scene().Destroy(o);
  }
}

// The cap bounds game time, so it applies after the time scale, whatever the scale.
TEST_F(FrameLoopTest, TheCapAppliesToTheScaledFrameTime) {
  struct Case {
    float scale, realSeconds, scaled;
  };
  // The expected value is the smaller of real time times scale and 1/3. At scale 2, 0.3 s becomes
  // 0.6 s and is cut to 1/3; at scale 0.25, a whole second becomes 0.25 s and passes uncut,
  // although the real time is above the cap.
  const Case cases[] = {
      {2.0f, 0.1f, 0.2f},        {2.0f, 0.3f, 1.0f / 3.0f}, {0.5f, 0.5f, 0.25f},
      {0.5f, 1.0f, 1.0f / 3.0f}, {0.25f, 1.0f, 0.25f},      {0.25f, 4.0f, 1.0f / 3.0f},
  };
  for (const Case& c : cases) {
    engine->SetTimeScale(c.scale);
    // The same clock runs on through all the cases, so only the difference belongs to this one.
    const double before = engine->clock().time();
    engine->Frame(c.realSeconds);
    EXPECT_FLOAT_EQ(engine->clock().deltaTime(), c.scaled)
        << "scale " << c.scale << ", real " << c.realSeconds;
    EXPECT_NEAR(engine->clock().time() - before, c.scaled, 1e-6);
    EXPECT_FLOAT_EQ(engine->clock().unscaledDeltaTime(), c.realSeconds);
  }
}

}  // namespace

namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  // The constant's value is not used; it exists so that these calls run during static
  // initialisation. It stands below the classes because they must be declared before they can be
  // named here.
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<Tracer>("FrameLoopTestTracer");
  r.RegisterComponent<FrameOnly>("FrameLoopTestFrameOnly");
  r.RegisterComponent<Loner>("FrameLoopTestLoner");
  r.RegisterComponent<Hider>("FrameLoopTestHider");
  r.RegisterComponent<Thrower>("FrameLoopTestThrower");
  r.RegisterComponent<Spawner>("FrameLoopTestSpawner");
  r.RegisterComponent<PassCounter>("FrameLoopTestPassCounter");
  return true;
}();
}  // namespace
