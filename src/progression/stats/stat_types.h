// The five upgradable stats. The value indexes the temporary effects; the name builds the stored
// level key ("Stat_Rate") and names the stat in data files.
#pragma once

#include "platform/core/fields.h"

enum class StatTypes { Rate = 0, Year = 1, Range = 2, Power = 3, Income = 4 };

PL_ENUM(StatTypes, {"Rate", StatTypes::Rate}, {"Year", StatTypes::Year},
        {"Range", StatTypes::Range}, {"Power", StatTypes::Power}, {"Income", StatTypes::Income})
