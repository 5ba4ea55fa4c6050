// The effect formula, upgrade and stored level of one stat.
#include "progression/stats/stat.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/stored_range.h"
#include "progression/stored_state/stored_text.h"

namespace Velka::Stats {

// Turns a stat's level into an effect value and keeps that value cached in effectMagnitude.
// Whatever changes the level, an upgrade or a load, must recompute the cache, because GetEffect
// only returns it. The level is stored under the stat type's name, so it does not depend on the
// display name.
Stat::Stat(std::string name_, std::string description_, platform::SpriteRef icon_, int maxLevel_,
           float baseValue_, float ceilValue_, StatTypes statType_)
    : statType(statType_),
      baseValue(baseValue_),
      ceilValue(ceilValue_),
      maxLevel(maxLevel_),
      name(std::move(name_)),
      description(std::move(description_)),
      icon(std::move(icon_)) {
  if (maxLevel < 1)
    throw std::invalid_argument("Stat \"" + name + "\": maxLevel must be at least 1");
  effectMagnitude = EffectAt(level);
}

float Stat::EffectAt(int atLevel) const {
  // A row without a usable maxLevel never reaches here from the table; treat every level as
  // past the maximum rather than divide by zero.
  const float t =
      maxLevel < 1
          ? 1.0f
          : std::clamp(static_cast<float>(atLevel) / static_cast<float>(maxLevel), 0.0f, 1.0f);
  // With base 10, ceiling 20 and maxLevel 5, level 2 gives t = 0.4 and an effect of 14, while
  // level 7 is clamped to t = 1 and gives 20.
  return baseValue + (ceilValue - baseValue) * t;
}

void Stat::GetEffectValues(float& from, float& to) const {
  from = EffectAt(level);
  // The largest int has no next level, so it is reused rather than overflowed. From maxLevel
  // upwards both values equal ceilValue.
  to = EffectAt(level == std::numeric_limits<int>::max() ? level : level + 1);
}

void Stat::Upgrade() {
  if (level < std::numeric_limits<int>::max()) ++level;
  effectMagnitude = EffectAt(level);
  Save();
}

void Stat::Save() const { SaveLoadManager::SetStat(StoredText::EnumName(statType), level); }

void Stat::Load() {
  const std::string typeName = StoredText::EnumName(statType);
  // Above the top is taken as the top: reading it as absent would take every level away.
  level = StoredRange::Clamp("Stat_" + typeName, SaveLoadManager::GetStat(typeName), 0, maxLevel);
  effectMagnitude = EffectAt(level);
}

void Stat::Describe(platform::Fields& f) {
  f.Field("statType", statType);
  f.Field("baseValue", baseValue);
  f.Field("ceilValue", ceilValue);
  f.Field("effectMagnitude", effectMagnitude);
  f.Field("level", level);
  f.Field("maxLevel", maxLevel);
  f.Field("name", name);
  f.Field("description", description);
  f.Field("icon", icon);
  f.Field("ID", id);
}

}  // namespace Velka::Stats
