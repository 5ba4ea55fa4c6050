// How rare a card is. The value indexes the per-rarity tables (copies needed per level) and the
// per-rarity frames and backgrounds of the views; the catalogue lists cards in this order.
#pragma once

#include "platform/core/fields.h"

enum class CardRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

PL_ENUM(CardRarity, {"Common", CardRarity::Common}, {"Uncommon", CardRarity::Uncommon},
        {"Rare", CardRarity::Rare}, {"Epic", CardRarity::Epic},
        {"Legendary", CardRarity::Legendary})
