// The desktop loop's pacing, on a clock the test drives, and a replay in a window.
#include "app/desktop_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/engine_wiring.h"
#include "app/frame_pacer.h"
#include "app/play_session.h"
#include "app/state_hash.h"
#include "platform/core/engine.h"
#include "platform/services/random.h"
#include "support/engine_fixture.h"

namespace {

// A clock that moves only when slept on or when the "work" of a frame is added.
struct FakeTime {
  // In seconds. Starting away from zero shows up a pacer that takes the clock's reading for an
  // elapsed time.
  double now = 100;
  std::vector<double> sleeps;
  // Both lambdas hold this object's address, so it must outlive the pacer and stay where it is;
  // the tests declare it first.
  app::FramePacer Pacer() {
    return app::FramePacer([this] { return now; },
                           [this](double s) {
                             sleeps.push_back(s);
                             // Sleeping has to move the clock, or the next frame time would lack
                             // the wait: 0.005 s in place of 1/60 s for the quick frame.
                             now += s;
                           });
  }
};

TEST(FramePacerTest, SleepsToTheTargetAndPassesRealFrameTime) {
  struct Case {
    const char* what;
    int fps;
    bool vsync;
    double work;      // seconds the frame itself took
    double sleep;     // expected sleep (0: none)
    float frameTime;  // expected real time handed to the next frame
  };
  // In the first row 0.005 s of work leaves about 0.0117 s of the 0.0167 s slot to sleep. In the
  // third, 0.050 s is already past the slot, so there is no sleep and the whole 0.05 s is passed
  // on.
  const Case cases[] = {
      {"a quick frame waits for the 60 Hz slot", 60, false, 0.005, 1.0 / 60 - 0.005, 1.0f / 60},
      {"30 Hz target", 30, false, 0.010, 1.0 / 30 - 0.010, 1.0f / 30},
      {"a slow frame does not wait", 60, false, 0.050, 0, 0.05f},
      {"a stall is passed on whole (the clock caps it)", 60, false, 2.0, 0, 2.0f},
      {"vsync paces itself", 60, true, 0.005, 0, 0.005f},
      {"a bad target falls back to 60", 0, false, 0.005, 1.0 / 60 - 0.005, 1.0f / 60},
  };
  for (const Case& c : cases) {
    // A new clock and pacer for each row, so the sleep count below belongs to that row alone.
    FakeTime t;
    app::FramePacer pacer = t.Pacer();
    // The first call has no earlier frame to measure from, so it gives the target's own frame
    // time, even with vsync; a target of 0 counts as 60.
    EXPECT_FLOAT_EQ(pacer.NextFrame(c.fps, c.vsync), 1.0f / (c.fps > 0 ? c.fps : 60)) << c.what;
    t.now += c.work;
    const float dt = pacer.NextFrame(c.fps, c.vsync);
    if (c.sleep > 0) {
      ASSERT_EQ(t.sleeps.size(), 1u) << c.what;
      EXPECT_NEAR(t.sleeps[0], c.sleep, 1e-9) << c.what;
    } else {
      EXPECT_TRUE(t.sleeps.empty()) << c.what;
    }
    EXPECT_NEAR(dt, c.frameTime, 1e-6) << c.what;
  }
}

class DesktopLoopTest : public testing_support::EngineFixture {};

TEST_F(DesktopLoopTest, AStallAdvancesTheGameByTheCapOnly) {
  FakeTime t;
  app::FramePacer pacer = t.Pacer();
  int frames = 0;
  app::DesktopLoop::Run(*engine, 2, pacer, false, [&] {
    // True on the second call only, so the first frame has its normal length.
    if (frames++ == 1) t.now += 5.0;  // the machine froze before the second frame
    return true;
  });
  // Game time takes 1/3 s of the 5 s stall and ends near 0.35 s, while real time takes it whole
  // and ends near 5.017 s.
  EXPECT_NEAR(engine->clock().time(), 1.0 / 60 + 1.0 / 3, 1e-5);
  EXPECT_NEAR(engine->clock().realtimeSinceStartup(), 1.0 / 60 + 5.0, 1e-3);
}

TEST_F(DesktopLoopTest, StopsWhenAskedOrAfterItsFrames) {
  FakeTime t;
  app::FramePacer pacer = t.Pacer();
  int asked = 0;
  // With -1 no frame count ends the run. The callback is asked before each frame, so its fourth
  // answer, false, leaves three frames run.
  auto summary = app::DesktopLoop::Run(*engine, -1, pacer, true, [&] { return ++asked <= 3; });
  EXPECT_EQ(summary.frames, 3);
  summary = app::DesktopLoop::Run(*engine, 4, pacer, true);
  // The summary counts this run's frames, not the three the same engine ran before.
  EXPECT_EQ(summary.frames, 4);
}

TEST(FramePacerTest, TheFixedPacerNeverWaits) {
  app::FramePacer pacer = app::FramePacer::Fixed(0.25f);
  // Neither the 60 nor the first call changes the result, and 0.25 is exact in a float, so plain
  // equality holds.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pacer.NextFrame(60, false), 0.25f);
}

// A replay in a window plays the recorded frame times, not the pacer's, and no live input: a
// focus loss (which pauses the game) or a click during it changes nothing.
TEST_F(DesktopLoopTest, AWindowedReplayReachesTheRecordedState) {
  constexpr long long kFrames = 1200;
  for (const bool even : {true, false}) {
    platform::InMemoryStore recordedData;
    // Each run gets its own empty store, so the replay starts from the same stored data as the
    // recording did.
    platform::SettingsStore::SetCurrent(&recordedData);
    platform::Random::Seed(4);
    autoplay::Recording recording;
    uint64_t recordedHash = 0;
    {
      platform::Engine run(testing_support::AssetsDir());
      app::WireEngine(run, {});
      run.LoadSceneImmediate(testing_support::BuildIndexOf(run, "scenes/boot.json"));
      app::PlaySession session(run, {.autoplay = true, .record = true}, {}, {});
      session.Start();
      for (long long f = 0; f < kFrames; ++f) {
        session.BeforeFrame(f);
        // Stepped by hand to choose the frame times: in the uneven pass frames 0, 3, 6 and so on
        // take 0.03 s.
        run.Frame(even || f % 3 != 0 ? testing_support::kFrameSeconds : 0.03f);
        session.AfterFrame(f + 1);
      }
      recordedHash = app::StateHash::Of(run.scene());
      recording = session.TakeRecording(4, run.activeSceneIndex(), kFrames);
    }
    EXPECT_EQ(recording.frameSeconds.empty(), even) << "only uneven times are kept";

    platform::InMemoryStore replayData;
    platform::SettingsStore::SetCurrent(&replayData);
    // Seeded before the engine is built, at the same point as in the recorded run, so that the
    // random draws line up.
    platform::Random::Seed(recording.seed);
    {
      platform::Engine run(testing_support::AssetsDir());
      app::WireEngine(run, {});
      // Set before the scene loads, so the scene starts at the recorded screen size.
      run.SetScreenSize(recording.screen.x, recording.screen.y);
      run.LoadSceneImmediate(recording.scene);
      app::PlaySession session(run, {.replay = &recording}, {}, {});
      session.Start();
      FakeTime t;
      app::FramePacer pacer = t.Pacer();
      long long pumped = 0;
      const auto summary = app::DesktopLoop::Run(
          run, recording.frames, pacer, false,
          [&] {
            t.now += 0.021;  // the window's own frames, none like the recording's
            // Over 1200 frames this sends the focus loss and the click six times, spread through
            // the run.
            if (++pumped % 200 == 0) {
              platform::InputEvent lost;
              lost.type = platform::InputEventType::FocusLost;
              session.TakeLiveInput(lost);
              platform::InputEvent press;
              press.type = platform::InputEventType::PointerDown;
              press.position = {10.0f, 10.0f};
              session.TakeLiveInput(press);
            }
            return true;
          },
          {}, &session);
      EXPECT_EQ(summary.frames, kFrames);
      // Compared as hex text, so a mismatch prints both hashes in readable form.
      EXPECT_EQ(app::StateHash::Hex(summary.stateHash), app::StateHash::Hex(recordedHash))
          << (even ? "even" : "uneven") << " frame times";
    }
    // The current store is a plain pointer to a local of this pass, so the fixture's store goes
    // back in before that local is destroyed.
    platform::SettingsStore::SetCurrent(&store);
  }
}

}  // namespace
