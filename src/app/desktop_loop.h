// The desktop loop: frames in real time, paced to the engine's frame-rate target, or by the
// window's vertical sync, beside the headless loop's fixed 1/60 s frames.
#pragma once

#include "app/frame_pacer.h"
#include "app/headless_runner.h"

namespace app {

class DesktopLoop {
 public:
  /// Runs `frames` real-time frames (all of them with frames < 0, until `keepGoing` says no).
  /// `afterFrame` gets each frame's index (from 0) once it is drawn: the window reads a
  /// screenshot and swaps there. `session`, when given, is called before and after every frame,
  /// ends the loop at its level bound and, replaying, gives each frame its recorded time.
  static HeadlessRunner::Summary Run(platform::Engine& engine, long long frames, FramePacer& pacer,
                                     bool vsync = false,
                                     const std::function<bool()>& keepGoing = {},
                                     const std::function<void(long long)>& afterFrame = {},
                                     PlaySession* session = nullptr);
};

}  // namespace app
