// The game's currencies. Coins is the only one; its name builds the stored balance key
// ("Currency_Coins") and the reward-index key. Used by the stored state, the currency handler
// and the stat shop.
#pragma once

#include "platform/core/fields.h"

enum class CurrencyTypes { Coins = 0 };

PL_ENUM(CurrencyTypes, {"Coins", CurrencyTypes::Coins})
