// The silent device: play positions advance with the time the system passes in.
#include "platform/null/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace platform {

// Simulates playback without sound: a voice is a slot in voices_, known by its index, and its
// position moves when Advance sees a later time. Changes to pitch or looping advance first, so
// time already elapsed counts under the old setting, and IsPlaying advances before it answers.
// Freed slots are reused and the vector never shrinks, so the indices of other voices stay valid.
int NullAudioBackend::CreateVoice() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].inUse) {
      voices_[i] = Voice{};
      voices_[i].inUse = true;
      return static_cast<int>(i);
    }
  }
  voices_.push_back(Voice{});
  voices_.back().inUse = true;
  return static_cast<int>(voices_.size() - 1);
}

void NullAudioBackend::DestroyVoice(int voice) { At(voice) = Voice{}; }

void NullAudioBackend::SetClip(int voice, const AudioClip* clip) {
  Voice& v = At(voice);
  v.clip = clip;
  v.playing = false;
  v.position = 0;
}

void NullAudioBackend::SetGain(int voice, float gain) { At(voice).gain = gain; }

void NullAudioBackend::SetPitch(int voice, float pitch, double now) {
  Voice& v = At(voice);
  // The position so far moved at the old pitch.
  Advance(v, now);
  // A negative pitch becomes 0, which holds the position still.
  v.pitch = std::max(pitch, 0.0f);
}

void NullAudioBackend::SetLoop(int voice, bool loop, double now) {
  Voice& v = At(voice);
  Advance(v, now);  // it looped, or not, until now
  v.loop = loop;
}

void NullAudioBackend::Play(int voice, double now) {
  Voice& v = At(voice);
  // Without a clip nothing plays, though the call still counts in `plays`.
  v.playing = v.clip != nullptr;
  v.position = 0;
  v.lastTime = now;
  ++v.plays;
}

void NullAudioBackend::Stop(int voice) {
  Voice& v = At(voice);
  v.playing = false;
  v.position = 0;
}

bool NullAudioBackend::IsPlaying(int voice, double now) {
  Voice& v = At(voice);
  Advance(v, now);
  return v.playing;
}

void NullAudioBackend::Advance(Voice& v, double now) {
  if (v.playing && now > v.lastTime) {
    // Three seconds at pitch 2 move 6 seconds: a 4-second clip wraps to 2 when looping, otherwise
    // it stops at 0.
    v.position += (now - v.lastTime) * static_cast<double>(v.pitch);
    const double length = v.clip ? v.clip->lengthSeconds : 0.0;
    if (v.position >= length) {
      if (v.loop && length > 0) {
        v.position = std::fmod(v.position, length);
      } else {
        v.playing = false;
        v.position = 0;
      }
    }
  }
  // An earlier `now` never moves the clock back, so no stretch is counted twice.
  v.lastTime = std::max(v.lastTime, now);
}

int NullAudioBackend::voicesInUse() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

}  // namespace platform
