// AudioSystem: keeps the sound device's voices in step with the scene's AudioSources. It makes
// the game's clips at start-up (ClipSynth, by the names it declares in the asset catalogue),
// gives a source a voice on its first Play, pushes changed fields at the end of every frame and
// on Play, stops a source switched off or destroyed and frees its voice when it goes. The
// backend is chosen by the app: OpenAL Soft, or the silent null backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component_index.h"
#include "platform/core/engine_system.h"

namespace platform {

class AudioSource;
class Scene;

class AudioSystem final : public EngineSystem, private ComponentListener {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  std::string_view systemName() const override { return "AudioSystem"; }
  int order() const override { return SystemOrder::kAudio; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  /// Pushes what changed on every source with a voice (fields a file, a copy or a routine set).
  void EndOfFrame() override { SyncVoices(); }
  void SyncVoices();

  AudioBackend& backend() { return *backend_; }
  /// The clip made for a catalogue clip handle, or nullptr when none was made for it.
  const AudioClip* FindClip(int handle) const;
  /// Sources that have a device voice now.
  int voiceCount() const { return static_cast<int>(voiced_.size()); }

  // Used by AudioSource.
  void Play(AudioSource& source);
  void Stop(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;

 private:
  void OnComponentEvent(Component& component, ComponentEvent event) override;
  void Release(AudioSource& source);
  int ResolveClip(AudioSource& source);
  void Push(AudioSource& source);
  double Now() const;

  std::unique_ptr<AudioBackend> backend_;
  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<AudioClip>> clips_;  // by catalogue clip handle
  std::vector<AudioSource*> voiced_;               // sources holding a voice; cleared on Removed
  std::vector<std::string> warnedClips_;           // unknown clip names already reported
  bool warnedNoVoice_ = false;
};

}  // namespace platform
