// The audio system: clips at attach, voices on demand, field changes pushed as differences.
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {
namespace {
// OpenAL refuses negative pitch; the game never asks for reverse play.
float DevicePitch(float pitch) { return std::max(pitch, 0.0f); }
}  // namespace

// Connects audio sources to the voices of the backend it owns. Attaching builds the clips and
// adopts existing sources; component events then adopt, start, stop and release them. A source
// gets a voice on its first successful Play and keeps it through Stop, until it is removed or the
// system detaches. SyncVoices walks the voiced sources and sends changed fields. Each entry's
// slot_ must equal its index in voiced_, because Release finds it that way.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

// Runs before the members are destroyed, so the backend still exists to free the voices. After an
// earlier detach it returns at once.
AudioSystem::~AudioSystem() { OnDetach(); }

void AudioSystem::OnAttach(Engine& engine) {
  engine_ = &engine;
  scene_ = &engine.scene();
  const bool render = backend_->needsSamples();
  for (std::string_view name : ClipSynth::Names()) {
    const int handle = engine.assets().Declare(AssetKind::Clip, name);
    // The handle is the index into clips_. Any handles skipped on the way stay null, which
    // FindClip reports as no clip.
    if (static_cast<size_t>(handle) >= clips_.size())
      clips_.resize(static_cast<size_t>(handle) + 1);
    auto clip = std::make_unique<AudioClip>();
    clip->handle = handle;
    clip->name = std::string(name);
    clip->sampleRate = ClipSynth::kSampleRate;
    clip->lengthSeconds = ClipSynth::LengthSeconds(name);
    if (render) clip->samples = ClipSynth::Render(name, clip->sampleRate);
    // Held by pointer so that a clip's address stays the same when clips_ grows; the backend is
    // given that address.
    clips_[static_cast<size_t>(handle)] = std::move(clip);
  }
  ComponentIndex& index = scene_->componentIndex();
  index.Subscribe<AudioSource>(*this);
  // Sources made before the system came.
  for (Component* c : index.All<AudioSource>()) {
    if (c->alive()) static_cast<AudioSource*>(c)->system_ = this;
  }
  voiced_.reserve(64);
}

void AudioSystem::OnDetach() {
  if (!scene_) return;
  for (AudioSource* s : voiced_) {
    backend_->DestroyVoice(s->voice_);
    s->voice_ = -1;
    s->slot_ = -1;
    // Clears the record of sent values, so a voice made after a later attach receives every
    // setting anew.
    s->pushed_ = {};
  }
  voiced_.clear();
  ComponentIndex& index = scene_->componentIndex();
  index.Unsubscribe(*this);
  for (Component* c : index.All<AudioSource>()) {
    auto* s = static_cast<AudioSource*>(c);
    if (s->system_ == this) s->system_ = nullptr;
  }
  scene_ = nullptr;
  engine_ = nullptr;
}

const AudioClip* AudioSystem::FindClip(int handle) const {
  if (handle < 0 || static_cast<size_t>(handle) >= clips_.size()) return nullptr;
  return clips_[static_cast<size_t>(handle)].get();
}

double AudioSystem::Now() const {
  // Unscaled: the device does not slow down when the game pauses, and the null backend agrees.
  return engine_ ? engine_->clock().realtimeSinceStartup() : 0.0;
}

void AudioSystem::OnComponentEvent(Component& component, ComponentEvent event) {
  auto& source = static_cast<AudioSource&>(component);
  switch (event) {
    case ComponentEvent::Added:
      source.system_ = this;
      break;
    case ComponentEvent::Removed:
      Release(source);
      break;
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      // Only stops playback; the voice is kept for the next Play.
      Stop(source);
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Activated:
      // Either event can arrive while the other switch is still off, so both are checked before
      // playing.
      if (source.playOnAwake_ && source.isActiveAndEnabled()) Play(source);
      break;
  }
}

void AudioSystem::Release(AudioSource& source) {
  if (source.voice_ >= 0) {
    backend_->DestroyVoice(source.voice_);
    const auto slot = static_cast<size_t>(source.slot_);
    // Fills the gap with the last entry: releasing A from A, B, C leaves C, B, and C's slot_
    // becomes 0. If the source is itself the last, it is copied onto itself, which is why its own
    // slot_ is reset only afterwards.
    voiced_[slot] = voiced_.back();
    voiced_[slot]->slot_ = source.slot_;
    voiced_.pop_back();
  }
  source.voice_ = -1;
  source.slot_ = -1;
  source.pushed_ = {};
  source.system_ = nullptr;
}

int AudioSystem::ResolveClip(AudioSource& source) {
  ClipRef& clip = source.clip_;
  // A found handle is cached in the source. A failed lookup is repeated on each call, so
  // warnedClips_ limits the log to one line per name.
  if (clip.handle >= 0 || clip.name.empty()) return clip.handle;
  clip.handle = engine_->assets().Find(AssetKind::Clip, clip.name);
  if (clip.handle < 0 &&
      std::find(warnedClips_.begin(), warnedClips_.end(), clip.name) == warnedClips_.end()) {
    warnedClips_.push_back(clip.name);
    Log::Warning("AudioSource on '" + source.object().name() + "': no clip is named '" + clip.name +
                 "'; it plays nothing");
  }
  return clip.handle;
}

void AudioSystem::Push(AudioSource& s) {
  AudioSource::Pushed& p = s.pushed_;
  const int clip = ResolveClip(s);
  const float gain = s.volume();
  const float pitch = DevicePitch(s.pitch_);
  // Until `valid` is set all four values are sent. Comparing alone would skip the loop flag of a
  // new voice, as the record starts at false. An unknown clip is sent as null.
  if (!p.valid || p.clipHandle != clip) backend_->SetClip(s.voice_, FindClip(clip));
  if (!p.valid || p.gain != gain) backend_->SetGain(s.voice_, gain);
  if (!p.valid || p.pitch != pitch) backend_->SetPitch(s.voice_, pitch, Now());
  if (!p.valid || p.loop != s.loop_) backend_->SetLoop(s.voice_, s.loop_, Now());
  p = {clip, gain, pitch, s.loop_, true};
}

void AudioSystem::SyncVoices() {
  // Sources without a voice are not visited; Play sends their fields when they first get one.
  for (AudioSource* s : voiced_) Push(*s);
}

void AudioSystem::Play(AudioSource& source) {
  if (!engine_ || !source.alive() || !source.isActiveAndEnabled()) return;
  source.system_ = this;
  // Checked before a voice is made, so a source with nothing to play takes none of the device's
  // limited supply.
  if (!FindClip(ResolveClip(source))) return;
  if (source.voice_ < 0) {
    source.voice_ = backend_->CreateVoice();
    if (source.voice_ < 0) {
      if (!warnedNoVoice_) {
        warnedNoVoice_ = true;
        Log::Warning(std::string(backend_->backendName()) +
                     ": no voice left for another sound; some sounds stay silent");
      }
      return;
    }
    // The size before the append is the new entry's index: with three voiced sources it gets slot
    // 3.
    source.slot_ = static_cast<int>(voiced_.size());
    voiced_.push_back(&source);
  }
  // Must come before the backend's Play, because setting a changed clip stops the voice.
  Push(source);
  backend_->Play(source.voice_, Now());
}

void AudioSystem::Stop(AudioSource& source) {
  if (source.voice_ >= 0) backend_->Stop(source.voice_);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return source.voice_ >= 0 && backend_->IsPlaying(source.voice_, Now());
}

}  // namespace platform
