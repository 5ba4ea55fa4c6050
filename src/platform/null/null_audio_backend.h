// NullAudioBackend: the silent sound device. Keeps every voice's state as a device would — clip,
// gain, pitch, loop, playing — and plays by the clock: a voice that does not loop stops playing
// once its play position passes the clip's length, the position moving at `pitch` seconds per
// second of the time the system passes in. Used by tests, headless runs and when no device opens.
#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    const AudioClip* clip = nullptr;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool inUse = false;
    double position = 0;  // seconds into the clip
    double lastTime = 0;  // when `position` was worked out
    int plays = 0;        // Play calls since the voice was made
  };

  std::string_view backendName() const override { return "null"; }
  bool needsSamples() const override { return false; }

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void SetClip(int voice, const AudioClip* clip) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch, double now) override;
  void SetLoop(int voice, bool loop, double now) override;
  void Play(int voice, double now) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice, double now) override;

  /// The state of a voice (for tests); valid until the next CreateVoice.
  const Voice& voice(int id) const { return voices_.at(static_cast<size_t>(id)); }
  int voicesInUse() const;

 private:
  Voice& At(int id) { return voices_.at(static_cast<size_t>(id)); }
  void Advance(Voice& v, double now);
  std::vector<Voice> voices_;
};

}  // namespace platform
