// AudioClip: one synthesised sound, mono samples at a fixed rate. Made by ClipSynth, owned by the
// AudioSystem (one per clip name, for the life of the engine); backends read it, never keep a copy
// of the pointer beyond the system's life.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct AudioClip {
  /// The catalogue handle of the clip's name (AssetKind::Clip); backends key their buffers by it.
  int handle = -1;
  std::string name;
  int sampleRate = 0;
  /// Seconds one play lasts at pitch 1 (known even when `samples` were not rendered).
  double lengthSeconds = 0;
  /// Mono samples in [-1, 1]; empty when the backend needs only the length.
  std::vector<float> samples;
};

}  // namespace platform
