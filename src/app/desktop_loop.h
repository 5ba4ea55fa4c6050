// The desktop loop: frames in real time, paced to the engine's frame-rate target (until a window
// with vertical sync paces it), beside the headless loop's fixed 1/60 s frames.
#pragma once

#include "app/frame_pacer.h"
#include "app/headless_runner.h"

namespace app {

class DesktopLoop {
 public:
  /// Runs `frames` real-time frames (all of them with frames < 0, until `keepGoing` says no).
  static HeadlessRunner::Summary Run(platform::Engine& engine, long long frames, FramePacer& pacer,
                                     bool vsync = false,
                                     const std::function<bool()>& keepGoing = {});
};

}  // namespace app
