// AudioSource: fields and the calls that forward to the engine's AudioSystem.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {
namespace {
// Holds a source's settings and passes playback calls to the audio system. Play can reach a source
// no system has adopted yet, through the current engine. Stop and isPlaying use just the adopting
// system, because a source gets its voice only after adoption.
AudioSystem* SystemOf(AudioSystem* adopted) {
  if (adopted) return adopted;
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::SetClip(ClipRef clip) {
  // Setting the same clip again returns here, so a sound that plays is not cut off.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // Like the device, a source whose clip changes stops: the new clip waits for Play.
  Stop();
}

// Describe exposes the raw field, which bypasses SetVolume, so the range is enforced on reading
// too.
float AudioSource::volume() const { return std::clamp(volume_, 0.0f, 1.0f); }

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (AudioSystem* s = SystemOf(system_)) s->Play(*this);
}

void AudioSource::Stop() {
  if (system_) system_->Stop(*this);
}

bool AudioSource::isPlaying() const { return system_ && system_->IsPlaying(*this); }

void AudioSource::GetSourcesInChildren(const SceneObject& root, std::vector<AudioSource*>& out,
                                       bool includeInactive) {
  // The root may sit under a switched-off parent, so its whole chain counts, not just its own
  // switch.
  if (!includeInactive && !root.activeInHierarchy()) return;
  root.GetComponents(out);
  const Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const SceneObject& child = t.GetChild(i)->object();
    if (includeInactive || child.activeSelf()) GetSourcesInChildren(child, out, includeInactive);
  }
}

void AudioSource::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("clip", clip_);
  f.Field("volume", volume_);
  f.Field("pitch", pitch_);
  f.Field("loop", loop_);
  f.Field("playOnAwake", playOnAwake_);
  f.Method("Play", &AudioSource::Play);
  f.Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnCreate() {
  // Has no effect while the source is inactive; the system's Enabled or Activated event starts it
  // later.
  if (playOnAwake_) Play();
}

}  // namespace platform
