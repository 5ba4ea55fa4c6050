// The level's sound player: lookup, playback, fades, the user's volume and background tracks.
#include "levelflow/audio_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "progression/stored_state/save_load_manager.h"

// Keeps every sound in one vector, where the index links a sound to its source and its fade.
// OnCreate has to run before playback, since a sound without a source is skipped silently. The
// calls by name go through Find and then act on the source. Fades run as routines that look their
// sound up again by index at each step, and starting one stops the sound's previous fade.
platform::Ref<AudioManager> AudioManager::instance;

void AudioManager::OnCreate() {
  instance = this;
  if (soundTable) {
    sounds.insert(sounds.end(), soundTable->sounds.begin(), soundTable->sounds.end());
  }
  // Runs after the table rows are inserted, so they get sources too, and by reference, so the
  // source is stored in the vector's own element.
  for (Sound& s : sounds) {
    auto& source = object().AddComponent<platform::AudioSource>();
    s.source = &source;
    source.SetClip(s.clip);
    source.SetVolume(s.volume);
    source.SetPitch(s.pitch);
    source.SetLoop(s.loop);
  }
}

void AudioManager::OnDestroy() {
  // A player created later may already have taken `instance`; the test keeps this one's end from
  // clearing it.
  if (instance.get() == this) instance = nullptr;
}

// The result points into `sounds`, so it is valid only until that vector grows or is replaced.
Sound* AudioManager::Find(std::string_view name) {
  for (Sound& s : sounds) {
    if (s.name == name) return &s;
  }
  platform::Log::Warning("ses yok : " + std::string(name));
  return nullptr;
}

void AudioManager::Play(const std::string& name, float randomizePitch) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  const float factor = platform::Random::Range(1.0f - randomizePitch, 1.0f + randomizePitch);
  // Starts from the sound's base pitch, not the source's current one, so random factors do not
  // build up over repeated plays.
  s->source->SetPitch(s->pitch * factor);
  s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  if (s->source->isPlaying()) s->source->Stop();
}

void AudioManager::FadeIn(const std::string& name) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  const size_t index = IndexOf(*s);
  // Two fades left running would both step the volume of the same source.
  StopRoutine(s->fadeRoutine);
  // The first step runs inside StartRoutine; `s` may not be held across it.
  platform::RoutineHandle handle = StartRoutine(fadeIn(index));
  sounds[index].fadeRoutine = handle;
  // Comes after the routine's first step has lowered the volume to 0.05, so the sound does not
  // start at its old level.
  sounds[index].source->Play();
}

void AudioManager::FadeOut(const std::string& name) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  const size_t index = IndexOf(*s);
  StopRoutine(s->fadeRoutine);
  platform::RoutineHandle handle = StartRoutine(fadeOut(index));
  sounds[index].fadeRoutine = handle;
}

platform::Routine AudioManager::fadeIn(size_t index) {
  float v = 0;
  sounds[index].isFadingOut = false;
  sounds[index].isFadingIn = true;
  // The test comes before the step, so a volume of 0.12 is passed in three steps: about 0.05,
  // 0.10, 0.15.
  while (v < sounds[index].volume && sounds[index].isFadingIn && sounds[index].source) {
    v += kFadeStepVolume;
    sounds[index].source->SetVolume(v);
    co_await platform::Seconds(kFadeStepSeconds);
  }
}

platform::Routine AudioManager::fadeOut(size_t index) {
  sounds[index].isFadingOut = true;
  sounds[index].isFadingIn = false;
  // Reads the level back from the source, so a fade out begun halfway through a fade in continues
  // from the level reached.
  while (sounds[index].source && sounds[index].source->volume() > 0 && sounds[index].isFadingOut) {
    sounds[index].source->SetVolume(sounds[index].source->volume() - kFadeStepVolume);
    co_await platform::Seconds(kFadeStepSeconds);
  }
}

void AudioManager::ChangeVolume() {
  std::vector<platform::AudioSource*> own;
  object().GetComponents(own);
  std::vector<platform::AudioSource*> all;
  platform::AudioSource::GetSourcesInChildren(object(), all);
  const float stored = SaveLoadManager::GetSoundVolume();
  // Matched by position; a source beyond the table (added by someone else) keeps its volume.
  const size_t n = std::min({own.size(), all.size(), sounds.size()});
  // Computed from the sound's own volume, so repeated calls do not compound: 0.8 with a stored 0.5
  // gives 0.4 each time.
  for (size_t i = 0; i < n; ++i) all[i]->SetVolume(sounds[i].volume * stored);
}

void AudioManager::setBackgroundSound(bool isDefault, const std::string& name) {
  if (isDefault) {
    if (!currentBackground.empty() && currentBackground != name) Stop(currentBackground);
    const int n = platform::Random::Range(1, 3);
    currentBackground = fmt::format("{0}{1}", "backgroundMusic", n);
    Play(currentBackground, 0);
  } else if (currentBackground != name) {
    Stop(currentBackground);
    // Recorded even when Play finds no such sound, so asking again for the same name does nothing.
    currentBackground = name;
    Play(name, 0);
  }
}

void AudioManager::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("sounds", sounds);
  f.Field("soundTable", soundTable);
  f.Field("currentBackground", currentBackground);
  f.Method("Play", &AudioManager::Play);
  f.Method("Stop", &AudioManager::Stop);
  f.Method("FadeIn", &AudioManager::FadeIn);
  f.Method("FadeOut", &AudioManager::FadeOut);
  f.Method("ChangeVolume", &AudioManager::ChangeVolume);
  f.Method("setBackgroundSound", &AudioManager::setBackgroundSound);
}
