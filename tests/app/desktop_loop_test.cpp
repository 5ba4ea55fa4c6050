// The desktop loop's pacing, on a clock the test drives.
#include "app/desktop_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_pacer.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace {

// A clock that moves only when slept on or when the "work" of a frame is added.
struct FakeTime {
  double now = 100;
  std::vector<double> sleeps;
  app::FramePacer Pacer() {
    return app::FramePacer([this] { return now; },
                           [this](double s) {
                             sleeps.push_back(s);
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
  const Case cases[] = {
      {"a quick frame waits for the 60 Hz slot", 60, false, 0.005, 1.0 / 60 - 0.005, 1.0f / 60},
      {"30 Hz target", 30, false, 0.010, 1.0 / 30 - 0.010, 1.0f / 30},
      {"a slow frame does not wait", 60, false, 0.050, 0, 0.05f},
      {"a stall is passed on whole (the clock caps it)", 60, false, 2.0, 0, 2.0f},
      {"vsync paces itself", 60, true, 0.005, 0, 0.005f},
      {"a bad target falls back to 60", 0, false, 0.005, 1.0 / 60 - 0.005, 1.0f / 60},
  };
  for (const Case& c : cases) {
    FakeTime t;
    app::FramePacer pacer = t.Pacer();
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
    if (frames++ == 1) t.now += 5.0;  // the machine froze before the second frame
    return true;
  });
  EXPECT_NEAR(engine->clock().time(), 1.0 / 60 + 1.0 / 3, 1e-5);
  EXPECT_NEAR(engine->clock().realtimeSinceStartup(), 1.0 / 60 + 5.0, 1e-3);
}

TEST_F(DesktopLoopTest, StopsWhenAskedOrAfterItsFrames) {
  FakeTime t;
  app::FramePacer pacer = t.Pacer();
  int asked = 0;
  auto summary = app::DesktopLoop::Run(*engine, -1, pacer, true, [&] { return ++asked <= 3; });
  EXPECT_EQ(summary.frames, 3);
  summary = app::DesktopLoop::Run(*engine, 4, pacer, true);
  EXPECT_EQ(summary.frames, 4);
}

}  // namespace
