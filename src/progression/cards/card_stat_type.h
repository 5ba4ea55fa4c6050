// The stat kinds a card shows, as a set of bit flags: a card of damage and cool-down shows
// exactly those two rows. In data files a set is a list of flag names.
#pragma once

#include "platform/core/fields.h"

enum class CardStatType {
  damage = 1,
  defence = 2,
  duration = 4,
  coolDown = 8,
  effect = 16,
  count = 32,
};

PL_ENUM(CardStatType, {"damage", CardStatType::damage}, {"defence", CardStatType::defence},
        {"duration", CardStatType::duration}, {"coolDown", CardStatType::coolDown},
        {"effect", CardStatType::effect}, {"count", CardStatType::count})

constexpr CardStatType operator|(CardStatType a, CardStatType b) {
  return static_cast<CardStatType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CardStatType operator&(CardStatType a, CardStatType b) {
  return static_cast<CardStatType>(static_cast<int>(a) & static_cast<int>(b));
}
/// True when every flag of `flags` is in `set` (an empty `flags` is in every set).
constexpr bool HasFlags(CardStatType set, CardStatType flags) { return (set & flags) == flags; }
