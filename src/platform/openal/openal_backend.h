// OpenAlBackend: the sound device on OpenAL Soft. One AL source per voice, one AL buffer per clip
// (made the first time a voice is given the clip, kept until the backend goes). Sources are
// listener-relative at the origin with no distance model: the game's sounds are not placed in
// the world. Opened on the default device by the app, or on a loopback device (no sound card:
// the caller pulls the mixed samples) by tests and the clip renderer. Chosen only by app/.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {

class OpenAlBackend final : public AudioBackend {
 public:
  /// The default sound device, or nullptr with the reason in `whyNot` when none opens.
  static std::unique_ptr<OpenAlBackend> OpenDefault(std::string* whyNot = nullptr);
  /// A loopback device mixing mono float samples at `sampleRate`; RenderSamples pulls them.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string* whyNot = nullptr);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view backendName() const override { return "OpenAL Soft"; }
  bool needsSamples() const override { return true; }

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void SetClip(int voice, const AudioClip* clip) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch, double now) override;
  void SetLoop(int voice, bool loop, double now) override;
  void Play(int voice, double now) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice, double now) override;

  /// Loopback devices only: mixes the next `out.size()` mono samples into `out` (playing
  /// sources advance by that much). Does nothing on a real device.
  void RenderSamples(std::span<float> out);
  bool isLoopback() const { return loopback_; }
  /// AL buffers made so far (one per clip played).
  int bufferCount() const { return static_cast<int>(buffers_.size()); }

 private:
  // The AL types stay out of this header (their declarations differ between OpenAL versions).
  OpenAlBackend(void* device, void* context, bool loopback);
  /// Makes this backend's context current (another engine's may be).
  void Use() const;
  unsigned SourceOf(int voice) const;
  unsigned BufferFor(const AudioClip& clip);

  void* device_;   // ALCdevice
  void* context_;  // ALCcontext
  bool loopback_;
  std::vector<unsigned> sources_;              // by voice; 0 is a free slot
  std::unordered_map<int, unsigned> buffers_;  // by clip handle
  bool warnedBuffer_ = false;
};

}  // namespace platform
