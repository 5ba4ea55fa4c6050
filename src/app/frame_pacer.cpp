/*
 * Measures the time between frame starts and sleeps off what is left of the target period. The
 * clock and the sleep are passed in as functions, so the timing can run on a simulated clock.
 */
#include "app/frame_pacer.h"

#include <chrono>
#include <thread>

namespace app {

FramePacer::FramePacer()
    : FramePacer(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer FramePacer::Fixed(float frameSeconds) {
  FramePacer pacer([] { return 0.0; }, [](double) {});
  pacer.fixedSeconds_ = frameSeconds;
  return pacer;
}

float FramePacer::NextFrame(int targetFps, bool vsync) {
  // A fixed pacer returns here, before the clock or the sleep is touched.
  if (fixedSeconds_ > 0) return fixedSeconds_;
  const double period = 1.0 / (targetFps > 0 ? targetFps : 60);
  if (frameStart_ < 0) {
    frameStart_ = now_();
    return static_cast<float>(period);
  }
  if (!vsync) {
    // At 60 fps the period is about 16.7 ms: after 10 ms of work it sleeps 6.7 ms, after 20 ms not
    // at all.
    const double wait = frameStart_ + period - now_();
    if (wait > 0) sleep_(wait);
  }
  const double start = now_();
  const double elapsed = start - frameStart_;
  frameStart_ = start;
  return static_cast<float>(elapsed > 0 ? elapsed : 0);
}

}  // namespace app
