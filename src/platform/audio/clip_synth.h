// ClipSynth: the game's sound clips, synthesised by name at start-up (no audio files ship). Each
// clip is a fixed recipe of tones, glides and filtered noise, so the same name always renders
// the same samples. The music loops wrap their note tails into the start, so they loop without a
// seam. Called by the AudioSystem; the names are those the sound table uses.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace platform {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// Every clip name, in a fixed order.
  static std::span<const std::string_view> Names();
  static bool Knows(std::string_view name);
  /// Seconds one play of `name` lasts at pitch 1 (0 for an unknown name). Renders nothing.
  static double LengthSeconds(std::string_view name);
  /// The mono samples of `name` in [-1, 1]; throws std::invalid_argument for an unknown name
  /// or a sample rate below 8000.
  static std::vector<float> Render(std::string_view name, int sampleRate = kSampleRate);
};

}  // namespace platform
