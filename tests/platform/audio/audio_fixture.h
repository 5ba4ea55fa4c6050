// An engine on the null sound device, with a helper to make sources and to let game time pass.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/null/null_audio_backend.h"
#include "support/engine_fixture.h"

namespace audio_testing {

class AudioFixture : public testing_support::EngineFixture {
 protected:
  platform::AudioSystem& audio() { return *engine->GetSystem<platform::AudioSystem>(); }
  platform::NullAudioBackend& device() {
    return static_cast<platform::NullAudioBackend&>(audio().backend());
  }
  platform::AudioSource& MakeSource(const char* clip, const char* object = "Speaker") {
    auto& s = scene().CreateObject(object).AddComponent<platform::AudioSource>();
    s.SetClip(platform::ClipRef(clip));
    return s;
  }
  /// Runs frames of 1/60 s for about `seconds`.
  void Wait(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace audio_testing
