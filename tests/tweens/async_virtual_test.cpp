// The value routine through the plain-number tween, at 60 Hz: what is written in which frame, loop
// counts, clocks under a time scale of 0, the real-time delay, zero durations, overshooting curves,
// stopping by handle and the end-of-frame write.
#include "tweens/async_virtual.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "tween_fixture.h"
#include "tweens/coroutine_owner.h"
#include "tweens/generic_extensions.h"

namespace tween_tests {
namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::AsyncVirtual;
using AsyncOperands::CoroutineOwner;
using AsyncOperands::LerpCurves;
using AsyncOperands::TimeSteps;

/// The default ease in and out with a completion action.
AsyncEffector EaseWith(std::function<void()> onComplete, int loop = 0, float delay = 0) {
  // The Lineer argument has no effect here, because the curve passed further on takes precedence.
  // The shared pointer keeps that curve alive after the temporary default effector is gone.
  return AsyncEffector(LerpCurves::Lineer, delay, loop, TimeSteps::Update,
                       AsyncEffector().sharedLerpCurve(), std::move(onComplete));
}

bool IsRunning(platform::RoutineHandle h) {
  return platform::Engine::Current().routines().IsRunning(h);
}

TEST_F(TweenTest, FloatWritesInTheStartingCallThenOncePerFrameAndCompletesAFrameAfterTheTarget) {
  Recorder rec(*engine);
  // Taken before the tween starts, so sample i is expected in frame start + i.
  const long long start = frame();
  AsyncVirtual::Float(0, 10, 1, rec.Action(), EaseWith(rec.OnComplete()));
  ASSERT_EQ(rec.samples.size(), 1u) << "the first value is written inside the starting call";
  EXPECT_EQ(rec.samples[0].frame, start);
  EXPECT_NEAR(rec.samples[0].value, 10 * EaseInOut(1.0f / 60), 1e-5f) << "at t = one step, not 0";

  // Leaves room for a possible 61st step and for the completion one frame after it.
  RunFrames(80);
  // Sixty 1/60 steps sum to just under 1 in single precision, so the target may take a 61st.
  const size_t n = rec.samples.size();
  ASSERT_TRUE(n == 60 || n == 61) << n;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(rec.samples[i].frame, start + static_cast<long long>(i));
    // The clamp matters for a 61st sample, where i + 1 = 61 would otherwise put the expected share
    // above 1.
    const float u = std::min(1.0f, static_cast<float>(i + 1) / 60);
    EXPECT_NEAR(rec.samples[i].value, 10 * EaseInOut(u), 1e-4f) << "step " << i;
    EXPECT_LE(rec.samples[i].value, 10.0f);
  }
  EXPECT_EQ(rec.samples.back().value, 10.0f) << "the last pass writes exactly the target";
  ASSERT_EQ(rec.completedAt.size(), 1u);
  EXPECT_EQ(rec.completedAt[0], rec.samples.back().frame + 1);
}

// Half a second is exactly 30 steps at 60 Hz, so passes can be counted by their target writes.
struct LoopCase {
  int loop;
  int passes;  // 0: never ends
};

TEST_F(TweenTest, LoopCountGivesItsNumberOfPassesAndOneCompletionAfterTheLast) {
  // 0, 1 and -5 all play a single pass, and of the values here only -1 repeats without end.
  const LoopCase cases[] = {{0, 1}, {1, 1}, {3, 3}, {-5, 1}, {-1, 0}};
  for (const LoopCase& c : cases) {
    SCOPED_TRACE("loop " + std::to_string(c.loop));
    Recorder rec(*engine);
    const long long start = frame();
    auto h = AsyncVirtual::Float(0, 10, 0.5f, rec.Action(), EaseWith(rec.OnComplete(), c.loop));
    RunFrames(200);
    EXPECT_EQ(std::count_if(rec.samples.begin(), rec.samples.end(),
                            [](const Sample& s) { return s.value <= 0; }),
              0)
        << "the start value is never written, not even between passes";
    // The comparison is exact, so progress must restart from zero at each pass: sample 30 has to
    // equal sample 0, with no time carried over from the pass before.
    for (size_t i = 0; i < rec.samples.size(); ++i) {
      EXPECT_EQ(rec.samples[i].value, rec.samples[i % 30].value) << "each pass replays the first";
    }
    if (c.passes == 0) {
      // One write in the starting call plus 200 frames make 201 samples, which is six full passes
      // of 30 and 21 steps of a seventh. Hence six target writes.
      EXPECT_EQ(rec.samples.size(), 201u);
      EXPECT_EQ(rec.CountEqual(10), 6);
      EXPECT_TRUE(rec.completedAt.empty());
      EXPECT_TRUE(IsRunning(h));
      // The endless tween has to stop before the recorder goes out of scope, as it would otherwise
      // go on calling the recorder's action.
      CoroutineOwner::KillOperand(h);
    } else {
      EXPECT_EQ(rec.samples.size(), 30u * static_cast<size_t>(c.passes));
      EXPECT_EQ(rec.CountEqual(10), c.passes);
      ASSERT_EQ(rec.completedAt.size(), 1u);
      // With three passes the samples fill frames start to start + 89, and the completion follows
      // in start + 90. No extra frame is spent between passes.
      EXPECT_EQ(rec.completedAt[0], start + 30 * c.passes);
      EXPECT_FALSE(IsRunning(h));
    }
  }
}

struct PausedCase {
  TimeSteps clock;
  bool goesOn;
};

TEST_F(TweenTest, AtTimeScaleZeroOnlyTheUnscaledClockGoesOn) {
  const PausedCase cases[] = {{TimeSteps::Update, false},
                              {TimeSteps::EndOfFrame, false},
                              {TimeSteps::FixedStep, false},
                              {TimeSteps::UnscaledTime, true}};
  for (const PausedCase& c : cases) {
    SCOPED_TRACE("clock " + std::to_string(static_cast<int>(c.clock)));
    // The previous case left the time scale at 0, and each tween here has to make some progress
    // before the pause.
    engine->SetTimeScale(1);
    Recorder rec(*engine);
    auto h = AsyncVirtual::Float(
        0, 10, 0.5f, rec.Action(),
        AsyncEffector(LerpCurves::Lineer, 0, 0, c.clock, nullptr, rec.OnComplete()));
    RunFrames(5);
    engine->SetTimeScale(0);
    const float held = rec.samples.back().value;
    const size_t before = rec.samples.size();
    RunFrames(60);
    if (c.goesOn) {
      EXPECT_EQ(rec.samples.back().value, 10.0f);
      EXPECT_EQ(rec.completedAt.size(), 1u);
    } else {
      // A held tween keeps being resumed and writes the same value again. This includes FixedStep,
      // whose usual 0.02 s a frame must also drop to nothing at scale 0.
      ASSERT_GT(rec.samples.size(), before + 50) << "still resumed every frame";
      for (size_t i = before; i < rec.samples.size(); ++i) EXPECT_EQ(rec.samples[i].value, held);
      EXPECT_TRUE(rec.completedAt.empty());
      CoroutineOwner::KillOperand(h);
    }
  }
}

TEST_F(TweenTest, DelayIsRealTimeWaitedOnceBeforeTheFirstPass) {
  struct Case {
    TimeSteps clock;
    float timeScale;
    float firstValue;  // what the first step after the delay writes
  };
  // A linear half second moves 10 / 30 per frame, so that is the first write wherever the clock
  // runs. In the second case the clock adds nothing, and the first write is the start value, 0.
  const Case cases[] = {{TimeSteps::Update, 1, 10.0f / 30},
                        {TimeSteps::Update, 0, 0},  // the delay ends, then progress stands
                        {TimeSteps::UnscaledTime, 0, 10.0f / 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    engine->SetTimeScale(c.timeScale);
    Recorder rec(*engine);
    const long long start = frame();
    auto h = AsyncVirtual::Float(
        0, 10, 0.5f, rec.Action(),
        AsyncEffector(LerpCurves::Lineer, 0.5f, 2, c.clock, nullptr, rec.OnComplete()));
    // The delay of 0.5 s is 30 frames. Stopping one short and then running a single frame pins the
    // first write to the exact frame, whatever the time scale.
    RunFrames(29);
    EXPECT_TRUE(rec.samples.empty()) << "nothing is written during the delay";
    RunFrames(1);
    ASSERT_EQ(rec.samples.size(), 1u);
    EXPECT_EQ(rec.samples[0].frame, start + 30);
    EXPECT_NEAR(rec.samples[0].value, c.firstValue, 1e-5f);
    if (c.firstValue > 0) {
      RunFrames(80);
      // Two passes back to back: the delay is not waited again between them.
      ASSERT_EQ(rec.samples.size(), 60u);
      // Sample 0 falls in start + 30, so 60 samples without a gap end in start + 89. A second
      // delay would push this 30 frames later.
      EXPECT_EQ(rec.samples[59].frame, start + 89);
      ASSERT_EQ(rec.completedAt.size(), 1u);
      EXPECT_EQ(rec.completedAt[0], start + 90);
    }
    // Only the case at time scale 0 is still running at this point, because its progress never
    // reaches the end.
    CoroutineOwner::KillOperand(h);
  }
}

TEST_F(TweenTest, ZeroOrNegativeDurationWritesTheTargetAtOnceAndEndsAPassAFrameLater) {
  struct Case {
    float duration;
    int loop;
  };
  for (const Case c : {Case{0, 0}, Case{0, 2}, Case{-1, 0}}) {
    SCOPED_TRACE("duration " + std::to_string(c.duration) + " loop " + std::to_string(c.loop));
    Recorder rec(*engine);
    const long long start = frame();
    AsyncVirtual::Float(3, 10, c.duration, rec.Action(), EaseWith(rec.OnComplete(), c.loop));
    ASSERT_EQ(rec.samples.size(), 1u);
    // The start value 3 is skipped altogether, and a duration of -1 behaves like 0.
    EXPECT_EQ(rec.samples[0].value, 10.0f);
    RunFrames(5);
    // A loop count of 0 still means one pass. With loop 2 the target is written in start and start
    // + 1, and the completion comes in start + 2.
    const int passes = std::max(1, c.loop);
    EXPECT_EQ(rec.CountEqual(10), passes);
    EXPECT_EQ(rec.samples.size(), static_cast<size_t>(passes));
    ASSERT_EQ(rec.completedAt.size(), 1u);
    EXPECT_EQ(rec.completedAt[0], start + passes);
  }
}

TEST_F(TweenTest, BackCurvesOvershootUnclampedAndEndExactlyOnTheTarget) {
  struct Case {
    LerpCurves curve;
    float extreme;  // the farthest value past the range
    float atShare;  // the share of the duration where it is reached
  };
  // The two curves mirror each other: 10 - 10.55 = -0.55, and 1 - 0.63 = 0.37.
  const Case cases[] = {{LerpCurves::OutBack, 10.55f, 0.63f}, {LerpCurves::InBack, -0.55f, 0.37f}};
  for (const Case& c : cases) {
    Recorder rec(*engine);
    AsyncVirtual::Float(0, 10, 1, rec.Action(), AsyncEffector(c.curve));
    RunFrames(70);
    auto extreme = c.extreme > 0
                       ? std::max_element(rec.samples.begin(), rec.samples.end(),
                                          [](auto& a, auto& b) { return a.value < b.value; })
                       : std::min_element(rec.samples.begin(), rec.samples.end(),
                                          [](auto& a, auto& b) { return a.value < b.value; });
    EXPECT_NEAR(extreme->value, c.extreme, 0.05f);
    // Sample 0 already stands at one step, hence the + 1: an extreme at index 37 lies at 38 / 60,
    // about 0.63. The tolerance of 0.02 is a little more than one step.
    const float share = static_cast<float>(extreme - rec.samples.begin() + 1) / 60;
    EXPECT_NEAR(share, c.atShare, 0.02f);
    EXPECT_EQ(rec.samples.back().value, 10.0f);
  }
}

TEST_F(TweenTest, AStoppedTweenKeepsItsLastValueAndNeverCompletes) {
  auto& other = scene().CreateObject("Caller");
  using Stop = std::function<void(platform::RoutineHandle)>;
  // The second way goes through an object that did not start the tween, so stopping depends on the
  // handle and not on the caller. The third ignores the handle and stops everything.
  const Stop stops[] = {
      [](platform::RoutineHandle h) { CoroutineOwner::KillOperand(h); },
      [&](platform::RoutineHandle h) { AsyncOperands::GenericExtensions::KillAsync(other, h); },
      [](platform::RoutineHandle) { AsyncVirtual::KillAllAsyncs(); },
  };
  for (const Stop& stop : stops) {
    Recorder rec(*engine);
    auto h = AsyncVirtual::Float(0, 10, 0.5f, rec.Action(), EaseWith(rec.OnComplete()));
    RunFrames(10);
    // Empty handles stop nothing.
    CoroutineOwner::KillOperand({});
    AsyncOperands::GenericExtensions::KillAsync(other, {});
    RunFrames(1);
    // One write in the starting call, ten frames, and one more after the empty handles make 12,
    // which shows that those handles left the tween running.
    ASSERT_EQ(rec.samples.size(), 12u);
    stop(h);
    EXPECT_FALSE(IsRunning(h));
    // Only 18 of the 30 steps were left, so a tween that had survived would reach its target and
    // complete within these frames.
    RunFrames(40);
    EXPECT_EQ(rec.samples.size(), 12u);
    EXPECT_LT(rec.samples.back().value, 10.0f);
    EXPECT_TRUE(rec.completedAt.empty());
  }
}

TEST_F(TweenTest, KillAllStopsEveryTweenOnTheRunner) {
  Recorder a(*engine), b(*engine);
  auto ha = AsyncVirtual::Float(0, 1, 1, a.Action());
  auto hb = AsyncVirtual::Float(5, 6, 1, b.Action());
  AsyncVirtual::KillAllAsyncs();
  RunFrames(5);
  EXPECT_FALSE(IsRunning(ha));
  EXPECT_FALSE(IsRunning(hb));
  // Both tweens wrote once inside their starting calls and were stopped in that same frame, so the
  // five frames add nothing.
  EXPECT_EQ(a.samples.size() + b.samples.size(), 2u);
}

// Reads the last value in the after-animation phase, before the end-of-frame phase.
class MidFrameProbe : public platform::Component {
 public:
  // Borrowed from the test and read every frame, so the probe must be destroyed before the
  // variable it points to goes away.
  const float* value = nullptr;
  std::vector<float> seen;
  void OnAfterAnimation() override { seen.push_back(*value); }
};

TEST_F(TweenTest, TheEndOfFrameClockWritesAtTheEndOfEachFrame) {
  for (TimeSteps clock : {TimeSteps::Update, TimeSteps::EndOfFrame}) {
    const bool atEnd = clock == TimeSteps::EndOfFrame;
    SCOPED_TRACE(atEnd ? "EndOfFrame" : "Update");
    // The tween runs from 0 to 10, so -1 can only mean that nothing has been written yet.
    float last = -1;
    auto& probe = scene().CreateObject("Probe").AddComponent<MidFrameProbe>();
    probe.value = &last;
    std::vector<float> written;
    AsyncVirtual::Float(
        0, 10, 0.5f, [&](float v) { written.push_back(last = v); },
        AsyncEffector(LerpCurves::Lineer, 0, 0, clock));
    EXPECT_EQ(written.size(), atEnd ? 0u : 1u)
        << "written inside the starting call unless EndOfFrame";
    // An Update tween has its write from the starting call plus three more, while an EndOfFrame
    // tween has just one per frame.
    RunFrames(3);
    ASSERT_EQ(written.size(), atEnd ? 3u : 4u);
    ASSERT_EQ(probe.seen.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
      // Mid-frame, an Update tween has written this frame's value; an EndOfFrame one not yet.
      const float expected = atEnd ? (f == 0 ? -1.0f : written[f - 1]) : written[f + 1];
      // For Update, written[0] predates the first frame, so frame 0 sees written[1]. For
      // EndOfFrame, frame 0 still sees -1 and frame 1 sees written[0], one frame behind.
      EXPECT_EQ(probe.seen[f], expected) << "frame " << f;
    }
    EXPECT_NEAR(written[0], 10.0f / 30, 1e-5f) << "at one step with either clock";
    // The probe and the unfinished tween both refer to locals of this iteration, so both have to
    // end here.
    scene().DestroyImmediate(probe.object());
    AsyncVirtual::KillAllAsyncs();
  }
}

TEST_F(TweenTest, TheFixedStepClockAdvancesByThePhysicsStepOncePerFrame) {
  Recorder rec(*engine);
  AsyncVirtual::Float(
      0, 10, 0.5f, rec.Action(),
      AsyncEffector(LerpCurves::Lineer, 0, 0, TimeSteps::FixedStep, nullptr, rec.OnComplete()));
  RunFrames(40);
  // Each rendered frame adds 0.02 / 0.5 = 0.04 of the duration, so at 60 Hz the tween ends after
  // 25 frames, about 0.42 s, instead of 30.
  ASSERT_EQ(rec.samples.size(), 25u) << "0.02 s of progress a frame: 25 frames for 0.5 s";
  EXPECT_NEAR(rec.samples[0].value, 10 * 0.04f, 1e-5f);
  EXPECT_EQ(rec.completedAt.size(), 1u);
}

TEST_F(TweenTest, AFloatWithNoActionStillRunsToCompletion) {
  int done = 0;
  AsyncVirtual::Float(
      0, 1, 0.1f, nullptr,
      AsyncEffector(LerpCurves::Lineer, 0, 0, TimeSteps::Update, nullptr, [&] { ++done; }));
  // A tenth of a second takes about six steps, so ten frames also cover the completion that
  // follows the last one.
  RunFrames(10);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DefaultCoroutineIsAPlainTimedWaitThatIgnoresLoopAndCompletion) {
  struct Case {
    float delay;
    int framesToEnd;
  };
  // The wait is 30 frames, and the delay of 0.5 s adds another 30. If the loop count of 3 were
  // honoured, the second case would take 120 frames instead of 60.
  for (const Case c : {Case{0, 30}, Case{0.5f, 60}}) {
    int completed = 0;
    platform::Routine wait = CoroutineOwner::DefaultCoroutine(
        0.5f, AsyncEffector(LerpCurves::Lineer, c.delay, 3, TimeSteps::Update, nullptr,
                            [&] { ++completed; }));
    RunFrames(3);  // returned unstarted: nothing has happened yet
    // The routine is moved into the runner, and its time counts from here, so the three idle
    // frames above do not shorten the wait.
    auto h = CoroutineOwner::StartAsyncOperand(std::move(wait));
    // Checking one frame before the end and again at the end fixes the exact length of the wait,
    // not just an upper limit.
    RunFrames(c.framesToEnd - 1);
    EXPECT_TRUE(IsRunning(h)) << "delay " << c.delay;
    RunFrames(1);
    EXPECT_FALSE(IsRunning(h)) << "delay " << c.delay;
    EXPECT_EQ(completed, 0);
  }
}

}  // namespace
}  // namespace tween_tests

namespace tween_tests {
namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  // The constant exists only so that its initialiser runs this registration during static
  // initialisation, ahead of the test bodies.
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<MidFrameProbe>("AsyncVirtualTestMidFrameProbe");
  return true;
}();
}  // namespace
}  // namespace tween_tests
