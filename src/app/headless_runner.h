// Runs the game with no window on a fixed 60 Hz clock for a number of frames and reports what
// happened in one line.
#pragma once

#include <string>

#include "app/command_line.h"

namespace platform {
class Engine;
}

namespace app {

class PlaySession;

class HeadlessRunner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  struct Summary {
    long long frames = 0;
    double simulatedSeconds = 0;
    uint64_t stateHash = 0;
    /// A level the run asked for did not load: the run ended there (bad data).
    bool loadFailed = false;
    std::string Line() const;
  };

  /// Runs `frames` frames of the engine's current scene, or fewer when `session` reaches its
  /// level bound or a level fails to load; the session is called before and after every frame.
  static Summary Run(platform::Engine& engine, long long frames, PlaySession* session = nullptr);
};

}  // namespace app
