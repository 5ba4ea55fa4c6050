// Sound: one named sound of the level's sound player — its playback source (made when the
// player is created), its own volume, clip, loop and base pitch, and the two fade flags through
// which a fade-in and a fade-out of the same sound hand over. A plain record: AudioManager holds
// them in `sounds`, the sound table (SoundTable) authors them.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class Sound {
 public:
  void Describe(platform::Fields& f);

  platform::Ref<platform::AudioSource> source;  // made by AudioManager at creation
  float volume = 0;                             // 0..1, before the user's volume setting
  std::string name;
  bool isFadingOut = false;
  bool isFadingIn = false;
  platform::ClipRef clip;
  bool loop = false;
  float pitch = 0;  // 1 is the clip's own

  /// The fade of this sound now running (either way), stopped before the next one starts.
  platform::RoutineHandle fadeRoutine;
};
