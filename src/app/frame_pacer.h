// FramePacer: the desktop loop's timing. Each frame gets the real time since the previous one
// began (the engine's clock caps the scaled time at a third of a second, so a stall cannot
// tunnel the run); between frames it sleeps until the frame-rate target's next frame is due,
// unless the display's vertical sync already paces the loop.
#pragma once

#include <functional>

namespace app {

class FramePacer {
 public:
  using Now = std::function<double()>;        // monotonic seconds
  using Sleep = std::function<void(double)>;  // sleeps about that many seconds

  /// The steady clock and the thread's sleep.
  FramePacer();
  FramePacer(Now now, Sleep sleep);
  /// A pacer on the headless clock: every frame lasts `frameSeconds`, and none waits (frames
  /// drawn for a file are the same moments in every mode).
  static FramePacer Fixed(float frameSeconds);

  /// Waits for the next frame at `targetFps` (no wait with `vsync`) and returns the real
  /// seconds since the previous frame began (1 / targetFps for the first frame).
  float NextFrame(int targetFps, bool vsync);

 private:
  Now now_;
  Sleep sleep_;
  double frameStart_ = -1;
  float fixedSeconds_ = 0;  // > 0: the fixed frame time
};

}  // namespace app
