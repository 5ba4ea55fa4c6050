// AudioManager: the level's sound player. At creation it becomes `instance`, takes the rows of
// its sound table after its own `sounds`, and gives every sound its own playback source on this
// object. Plays, stops and fades sounds by name (the first sound of that name wins; an unknown
// name is logged as "ses yok : <name>" and ignored), follows the user's volume on ChangeVolume
// and switches background tracks. Punches, enemies and the level flow play through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levelflow/sound.h"
#include "levelflow/sound_table.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class AudioManager : public platform::Component {
 public:
  static constexpr float kFadeStepVolume = 0.05f;
  static constexpr float kFadeStepSeconds = 0.1f;  // game time

  /// The level's sound player; tests false once its level is gone.
  static platform::Ref<AudioManager> instance;

  /// Plays `name` from the start at its pitch × a uniform factor in
  /// [1 − randomizePitch, 1 + randomizePitch] (0: the base pitch; punches use 0.1).
  void Play(const std::string& name, float randomizePitch);
  /// Stops `name` if it is playing.
  void Stop(const std::string& name);
  /// Climbs the source's volume from 0 by 0.05 every 0.1 s up to the sound's own volume (the
  /// user's setting left out), and starts playback.
  void FadeIn(const std::string& name);
  /// Lowers the source's volume by 0.05 every 0.1 s down to 0; playback goes on, silent.
  void FadeOut(const std::string& name);
  /// Source i of this object and its children gets sounds[i].volume × the stored volume.
  void ChangeVolume();
  /// A default track ("backgroundMusic1" or "2", drawn at random) restarts or switches on every
  /// call; a named track starts only when it is not the current one.
  void setBackgroundSound(bool isDefault, const std::string& name);

  /// The first sound named `name`; nullptr (with the warning logged) when there is none.
  Sound* Find(std::string_view name);

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Sound> sounds;
  /// Optional authored table whose rows follow `sounds` (assets/data/<name>.json).
  platform::DataRef<SoundTable> soundTable;
  std::string currentBackground;

 private:
  platform::Routine fadeIn(size_t index);
  platform::Routine fadeOut(size_t index);
  size_t IndexOf(const Sound& s) const { return static_cast<size_t>(&s - sounds.data()); }
};
