// One upgradable stat: a row of the stat table with its stored level and the effect value that
// rises linearly with the level from baseValue (level 0) to ceilValue (maxLevel and above).
// Rows live in the StatsDB asset; StatsHandler and its shop rows load and upgrade them.
#pragma once

#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "progression/stats/stat_types.h"

namespace Velka::Stats {

class Stat {
 public:
  Stat() = default;
  /// `maxLevel` must be at least 1 (std::invalid_argument otherwise).
  Stat(std::string name, std::string description, platform::SpriteRef icon, int maxLevel,
       float baseValue, float ceilValue, StatTypes statType);

  StatTypes StatType() const { return statType; }
  int MaxLevel() const { return maxLevel; }
  int Level() const { return level; }
  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  const platform::SpriteRef& Icon() const { return icon; }
  int ID() const { return id; }

  void Assign(int newId) { id = newId; }
  /// Loads the stored level and recomputes the effect.
  void Init() { Load(); }
  float GetEffect() const { return effectMagnitude; }
  /// The effect value at the current level and at the next one.
  void GetEffectValues(float& from, float& to) const;
  /// One level more (no cap here: the shop stops at maxLevel); stored at once.
  void Upgrade();
  /// baseValue + (ceilValue − baseValue) × clamp(level / maxLevel, 0, 1), in float.
  float EffectAt(int atLevel) const;

  void Describe(platform::Fields& f);

 private:
  void Save() const;
  void Load();

  StatTypes statType = StatTypes::Rate;
  float baseValue = 0.0f;
  float ceilValue = 0.0f;
  float effectMagnitude = 0.0f;
  int level = 0;
  int maxLevel = 0;  // 0 until authored; the table rejects rows below 1
  std::string name;
  std::string description;
  platform::SpriteRef icon;
  int id = 0;
};

}  // namespace Velka::Stats
