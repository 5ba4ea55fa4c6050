// AudioBackend: what a sound device offers the AudioSystem. One voice per AudioSource; the
// system pushes clip, gain, pitch and loop to it and starts and stops it. Backends: OpenAL Soft
// (platform/openal/) and the silent, time-based null backend (platform/null/).
#pragma once

#include <string_view>

namespace platform {

struct AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Named in logs ("OpenAL Soft", "null").
  virtual std::string_view backendName() const = 0;
  /// False when the backend needs only each clip's length, not its samples.
  virtual bool needsSamples() const = 0;

  /// A new stopped voice, or -1 when the device has no more.
  virtual int CreateVoice() = 0;
  /// Stops and frees the voice; the id may be handed out again.
  virtual void DestroyVoice(int voice) = 0;
  /// The clip the voice plays (nullptr: none). Stops the voice. `clip` outlives the backend.
  virtual void SetClip(int voice, const AudioClip* clip) = 0;
  /// Linear gain in [0, 1].
  virtual void SetGain(int voice, float gain) = 0;
  /// Playback speed, ≥ 0 (1 is the clip's own; 0 holds the play position), from `now` on.
  virtual void SetPitch(int voice, float pitch, double now) = 0;
  /// From `now` on.
  virtual void SetLoop(int voice, bool loop, double now) = 0;
  /// Plays from the start, restarting a voice that plays. `now` is the engine's unscaled time in
  /// seconds, for backends that keep time themselves.
  virtual void Play(int voice, double now) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice, double now) = 0;
};

}  // namespace platform
