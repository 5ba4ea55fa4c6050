// SoundTable: the authored sound table (assets/data/sounds.json), a data asset kept across
// levels. Each level's AudioManager copies its rows into its own `sounds`, since a row's
// playback source and fade flags belong to that level.
#pragma once

#include <vector>

#include "levelflow/sound.h"
#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"

class SoundTable : public platform::DataAsset {
 public:
  void Describe(platform::Fields& f) override;

  std::vector<Sound> sounds;  // searched in order, the first name that matches wins
};
