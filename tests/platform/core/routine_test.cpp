// Routines: every wait kind and when it resumes, nesting, stopping, owners ending them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// An empty component whose only use is to own routines. It describes no methods, and the Invoke
// test relies on that for its error case.
class Owner : public Component {};

// A component with a method authored data (and Invoke) may call by name.
class Bell : public Component {
 public:
  int* rings = nullptr;  // outside the component, so it can be read after the bell is gone
  // The pointer must be set before a call comes due, as nothing checks it here.
  void Ring() { ++*rings; }
  void Describe(Fields& f) override { f.Method("Ring", &Bell::Ring); }
};

// Asks for a delayed call of its own method from wherever the test says, and records the frames.
class Caller : public Component {
 public:
  std::function<void(Caller&)> onFrame;  // run once, from the first OnFrame
  // Frame numbers of each request and each resulting call, so a test can compare the two.
  std::vector<long long> asked, rang;
  long long frame() const { return object().scene().engine().clock().frameCount(); }
  void Ask(float delay) {
    asked.push_back(frame());
    Invoke("Ring", delay);
  }
  void Ring() { rang.push_back(frame()); }
  void OnFrame() override {
    // The exchange empties onFrame before the call, so the callback runs once and later frames
    // skip it.
    if (onFrame) std::exchange(onFrame, {})(*this);
  }
  void Describe(Fields& f) override { f.Method("Ring", &Caller::Ring); }
};

class RoutineTest : public testing_support::CoreFixture {
 public:
  // Initialised after the base fixture, so the scene already exists, and before each test body.
  // Owner must be registered by then.
  Owner& owner = scene().CreateObject("Owner").AddComponent<Owner>();
  std::vector<std::string> log;
  long long frame() const { return engine->clock().frameCount(); }
  // Entries read like "first@0", so one comparison checks both the order and the frame of each
  // step.
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(frame())); }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCall) {
  // A lambda coroutine reads its captures from the lambda object, not from its own frame. The
  // lambda must therefore outlive the routine, which is why these tests keep it in a named local.
  auto r = [&]() -> Routine {
    Mark("first");
    co_await NextFrame();
    Mark("second");
  };
  // Calling the lambda only creates the routine; the body waits for StartRoutine.
  Routine unstarted = r();
  EXPECT_TRUE(log.empty()) << "a routine does nothing until started";
  RoutineHandle h = owner.StartRoutine(std::move(unstarted));
  EXPECT_EQ(log, (std::vector<std::string>{"first@0"}));
  EXPECT_TRUE(engine->routines().IsRunning(h));
  RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@1"}));
  // A handle stops counting as running once the body has returned.
  EXPECT_FALSE(engine->routines().IsRunning(h));
}

TEST_F(RoutineTest, EachWaitResumesWhenDue) {
  struct Case {
    const char* name;
    std::function<Routine(RoutineTest&)> body;
    // Counted from the frame of the start call. The half-second cases expect 30, so the fixture's
    // clock advances 1/60 s a frame, for scaled and real time alike.
    long long resumesAtFrame;
  };
  // Takes a function that makes the wait, so each routine gets a fresh one. The returned lambda
  // holds it by value and lives on in the case table while the routine is suspended.
  auto waitThenMark = [](auto wait) {
    return [wait](RoutineTest& t) -> Routine {
      co_await wait();
      t.Mark("x");
    };
  };
  std::vector<Case> cases = {
      {"next frame", waitThenMark([] { return NextFrame(); }), 1},
      {"zero seconds", waitThenMark([] { return Seconds(0); }), 1},
      {"negative seconds", waitThenMark([] { return Seconds(-1); }), 1},
      {"zero real seconds", waitThenMark([] { return RealSeconds(0); }), 1},
      {"half a second", waitThenMark([] { return Seconds(0.5f); }), 30},
      {"half a real second", waitThenMark([] { return RealSeconds(0.5f); }), 30},
      {"end of frame", waitThenMark([] { return EndOfFrame(); }), 1},
  };
  for (auto& c : cases) {
    log.clear();
    // The clock runs on between cases. The fifth starts at frame 160, so half a second ends at
    // "x@190".
    long long start = frame();
    owner.StartRoutine(c.body(*this));
    // 40 frames exceed the longest wait of 30, so no routine carries over into the next case.
    RunFrames(40);
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_EQ(log[0], "x@" + std::to_string(start + c.resumesAtFrame)) << c.name;
  }
}

TEST_F(RoutineTest, EndOfFrameStartedOutsideAFrameResumesAtTheEndOfTheNextFrame) {
  // Started between frames (frame 0 is over), so the end of frame 1 is the next one.
  auto body1 = [&]() -> Routine {
    co_await EndOfFrame();
    Mark("end");
    // Asked for during the end of frame 1, this must wait for the end of frame 2 and not be served
    // in the same pass.
    co_await EndOfFrame();
    Mark("end again");
  };
  owner.StartRoutine(body1());
  RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"end@1", "end again@2"}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
  engine->SetTimeScale(0);
  auto body2 = [&]() -> Routine {
    co_await Seconds(0.1f);
    Mark("scaled");
  };
  owner.StartRoutine(body2());
  auto body3 = [&]() -> Routine {
    co_await RealSeconds(0.1f);
    Mark("real");
  };
  owner.StartRoutine(body3());
  RunFrames(60);
  // 0.1 s is 6 frames, so the real wait ends at frame 6 while the scaled one has made no progress.
  EXPECT_EQ(log, (std::vector<std::string>{"real@6"}));
  engine->SetTimeScale(1);
  RunFrames(6);
  // The scaled wait still has its full 0.1 s to go after 60 frozen frames: 60 + 6 = 66.
  EXPECT_EQ(log, (std::vector<std::string>{"real@6", "scaled@66"}));
}

TEST_F(RoutineTest, ConditionWaits) {
  bool open = false;
  auto body4 = [&]() -> Routine {
    co_await Until([&] { return open; });
    Mark("until");
    // `open` is still true when this is reached in frame 4, so the routine waits again until it
    // turns false.
    co_await While([&] { return open; });
    Mark("while");
    co_await Until([] { return true; });  // already true: no wait at all
    Mark("no wait");
  };
  owner.StartRoutine(body4());
  RunFrames(3);
  EXPECT_TRUE(log.empty());
  // Changed between frames, so the condition is first seen true in frame 4.
  open = true;
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"until@4"}));
  open = false;
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"until@4", "while@5", "no wait@5"}));
}

TEST_F(RoutineTest, NestedRoutinesRunAtOnceAndResumeTheirCallerWhenTheyEnd) {
  auto inner = [&]() -> Routine {
    Mark("inner start");
    co_await NextFrame();
    Mark("inner end");
  };
  auto body5 = [&]() -> Routine {
    Mark("outer start");
    co_await inner();
    Mark("outer after");
    // Neither entering nor leaving a nested routine costs a frame. The first ends in frame 1,
    // where the second starts at once, so two one-frame waits finish at frame 2.
    co_await inner();
    Mark("outer end");
  };
  owner.StartRoutine(body5());
  RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start@0", "inner start@0", "inner end@1",
                                           "outer after@1", "inner start@1", "inner end@2",
                                           "outer end@2"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
  auto body6 = [&]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("kaput");
  };
  owner.StartRoutine(body6());
  bool caught = false;
  auto body7 = [&]() -> Routine {
    try {
      // The unnamed lambda is a temporary, but it lives to the end of the full co_await
      // expression, suspension included, so its captures stay valid.
      co_await [&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("nested");
      }();
    } catch (const std::exception& e) {
      caught = std::string(e.what()) == "nested";
    }
  };
  owner.StartRoutine(body7());
  RunFrames(2);
  EXPECT_TRUE(caught) << "a nested routine's exception reaches its caller";
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "kaput"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "'Owner'"));
  // Both routines are gone, the one that threw as well as the one that caught.
  EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AThrowingWaitConditionOrDelayedCallEndsOnlyItself) {
  // Whatever is thrown, and from wherever the scheduler calls game code, the frame goes on.
  struct Case {
    const char* name;
    // The second case throws an int, so a handler for std::exception alone would not be enough.
    std::function<void()> raise;
  };
  const std::vector<Case> cases = {
      {"a standard exception", [] { throw std::runtime_error("cond"); }},
      {"anything else", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    // Without this the second case could pass on messages logged by the first.
    Log::ClearCaptured();
    int checks = 0;
    auto waiter = [&]() -> Routine {
      co_await Until([&] {
        if (++checks == 2) c.raise();  // the first check is inside the start call
        return false;
      });
    };
    int ticks = 0;
    auto ticker = [&]() -> Routine {
      for (;;) {
        ++ticks;
        co_await NextFrame();
      }
    };
    RoutineHandle w = owner.StartRoutine(waiter());
    RoutineHandle t = owner.StartRoutine(ticker());
    // With no delay this is due in the next frame, the same one in which the wait condition
    // throws.
    engine->routines().Delay(owner, 0, c.raise);
    RunFrames(2);
    EXPECT_FALSE(engine->routines().IsRunning(w)) << c.name;
    // One tick in the start call and one in each of the two frames.
    EXPECT_EQ(ticks, 3) << c.name << ": the other routine goes on";
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "wait condition")) << c.name;
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "delayed call on 'Owner'")) << c.name;
    // The ticker refers to locals of this loop pass, so it must be stopped before they go out of
    // scope; a later frame would resume it into dead variables.
    owner.StopRoutine(t);
  }
}

TEST_F(RoutineTest, StoppingByHandleAndStoppingAll) {
  int ticks = 0;
  auto ticker = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle a = owner.StartRoutine(ticker());
  RoutineHandle b = owner.StartRoutine(ticker());
  EXPECT_EQ(ticks, 2);
  owner.StopRoutine(a);
  owner.StopRoutine(a);                // twice is harmless
  owner.StopRoutine(RoutineHandle{});  // so is an empty handle
  RunFrames(1);
  // Only the second ticker is left to add one; the first was stopped at 1.
  EXPECT_EQ(ticks, 3);
  owner.StopAllRoutines();
  RunFrames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(engine->routines().IsRunning(b));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int after = 0;
  auto body8 = [&]() -> Routine {
    co_await NextFrame();
    // The body is still executing, so its frame cannot be freed yet. It runs on to the next
    // co_await and is never resumed from there.
    owner.StopAllRoutines();
    co_await NextFrame();
    ++after;
  };
  owner.StartRoutine(body8());
  RunFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedAsItAwaitsANestedRoutineFreesThatRoutineToo) {
  // A copy lives in the nested routine's frame until that frame is freed.
  struct FrameProbe {
    int* live;
    explicit FrameProbe(int* l) : live(l) { ++*live; }
    FrameProbe(const FrameProbe& o) : live(o.live) { ++*live; }
    ~FrameProbe() { --*live; }
  };
  int live = 0;
  bool innerRan = false;
  auto inner = [&](FrameProbe) -> Routine {
    innerRan = true;
    co_await NextFrame();
  };
  auto outer = [&]() -> Routine {
    // The stop comes before the nested routine is even created, so that routine must be freed
    // without ever having started.
    owner.StopAllRoutines();
    co_await inner(FrameProbe(&live));
  };
  owner.StartRoutine(outer());
  RunFrames(2);
  EXPECT_FALSE(innerRan);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> end;
    // The start call always gives the first tick. With a deferred destroy the object lives through
    // frame 1, which adds a second.
    int ticks;  // a deferred destroy leaves the object alive for the rest of the frame
  };
  std::vector<Case> cases = {
      {"switched off", [](SceneObject& o) { o.SetActive(false); }, 1},
      {"parent switched off",
       [](SceneObject& o) { o.transform().parent()->object().SetActive(false); }, 1},
      {"destroyed at the end of the frame", [this](SceneObject& o) { scene().Destroy(o); }, 2},
      {"destroyed at once", [this](SceneObject& o) { scene().DestroyImmediate(o); }, 1},
  };
  for (auto& c : cases) {
    SceneObject& parent = scene().CreateObject("Parent");
    SceneObject& o = scene().CreateObject("Child", &parent.transform());
    Owner& own = o.AddComponent<Owner>();
    int ticks = 0;
    auto ticker = [&]() -> Routine {
      for (;;) {
        ++ticks;
        co_await NextFrame();
      }
    };
    own.StartRoutine(ticker());
    // From here `o` and `own` may be gone, so only the parent is touched afterwards.
    c.end(o);
    RunFrames(3);
    EXPECT_EQ(ticks, c.ticks) << c.name;
    EXPECT_EQ(engine->routines().runningCount(), 0u) << c.name;
    // Takes along any child still alive; the frame that follows carries the destroy out.
    scene().Destroy(parent);
    RunFrames(1);
  }
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
  int ticks = 0;
  auto body10 = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  owner.StartRoutine(body10());
  owner.SetEnabled(false);
  RunFrames(2);
  // One tick at the start and one for each of two frames: unlike switching off the object,
  // disabling the component leaves its routines running.
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  owner.object().SetActive(false);
  bool ran = false;
  auto body11 = [&]() -> Routine {
    ran = true;
    co_return;
  };
  RoutineHandle h = owner.StartRoutine(body11());
  // Refusal shows as an empty handle. The body would have set `ran` inside the start call, so it
  // never began.
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "inactive"));
}

TEST_F(RoutineTest, RoutinesStartedFromRoutinesAndDelayedCalls) {
  auto inner = [&]() -> Routine {
    Mark("b");
    co_await NextFrame();
    Mark("b2");
  };
  auto outer = [&]() -> Routine {
    Mark("a");
    owner.StartRoutine(inner());
    co_await NextFrame();
    Mark("a2");
  };
  owner.StartRoutine(outer());
  engine->routines().Delay(owner, 0.1f, [&] { Mark("delayed"); });
  RunFrames(7);
  // The inner routine reaches its wait first, yet "a2" comes before "b2": routines due in the same
  // frame resume in the order they were started, not the order they began waiting.
  EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0", "a2@1", "b2@1", "delayed@6"}));
}

TEST_F(RoutineTest, InvokeCallsAMethodByNameAfterTheDelay) {
  TypeRegistry::Get().RegisterComponent<Bell>("Bell");
  int rings = 0;
  Bell& bell = scene().CreateObject("Bell").AddComponent<Bell>();
  bell.rings = &rings;
  bell.Invoke("Ring", 0.5f);
  // Asked for second but due first, so calls run by due time: one ring in frame 1, the other in
  // frame 30.
  bell.Invoke("Ring", 0.0f);  // no delay: next frame
  RunFrames(1);
  EXPECT_EQ(rings, 1);
  RunFrames(29);
  EXPECT_EQ(rings, 2);

  bell.Invoke("Ring", 0.1f);
  // The call is still pending when its owner goes at the end of the next frame, well before the
  // sixth.
  scene().Destroy(bell.object());
  RunFrames(10);
  EXPECT_EQ(rings, 2) << "a destroyed owner's call is dropped";

  owner.Invoke("Ring", 0.1f);
  // No frame has run since the request, so the name is checked when Invoke is called and not when
  // the delay ends.
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no method 'Ring'"));
}

TEST_F(RoutineTest, ADelayOfZeroAskedForInsideAFrameRunsNextFrame) {
  TypeRegistry::Get().RegisterComponent<Caller>("RoutineTestCaller");
  struct Case {
    const char* name;
    std::function<void(Caller&)> ask;
  };
  const std::vector<Case> cases = {
      {"from OnFrame", [](Caller& c) { c.Ask(0); }},
      {"from OnFrame, a negative delay", [](Caller& c) { c.Ask(-1); }},
      // Routines resume just before delayed calls run, in the same phase.
      {"from a routine step",
       [](Caller& c) {
         // This lambda dies when the start statement ends, so it captures nothing and gets the
         // component as a parameter, which is kept in the routine's own frame.
         c.StartRoutine([](Caller& self) -> Routine {
           co_await NextFrame();
           self.Ask(0);
         }(c));
       }},
  };
  for (const Case& c : cases) {
    Caller& caller = scene().CreateObject(c.name).AddComponent<Caller>();
    caller.onFrame = c.ask;
    // The longest case asks in the second of these frames, when the routine resumes, and rings in
    // the third.
    RunFrames(4);
    ASSERT_EQ(caller.asked.size(), 1u) << c.name;
    // Comparing the whole list also rules out a second ring.
    EXPECT_EQ(caller.rang, (std::vector<long long>{caller.asked[0] + 1})) << c.name;
  }
}

}  // namespace

namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  // Runs during static initialisation, before any fixture adds an Owner; AddComponent throws for a
  // type that is not registered. Bell and Caller are registered in the tests that use them.
  r.RegisterComponent<Owner>("RoutineTestOwner");
  return true;
}();
}  // namespace
