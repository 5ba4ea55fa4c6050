// CoinSpender: how the bot spends coins between levels. It buys the cheapest stat upgrade it can
// pay among Rate, Power, Year, Range and Income, again and again; when none fits it buys a card
// pack (the first offer) only if the coins left after it still pay the cheapest next upgrade, so
// packs never slow the upgrades down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/bot_action.h"
#include "progression/stats/stat_types.h"

namespace autoplay {

class CoinSpender {
 public:
  /// What the shop offers now.
  struct Shop {
    struct Row {
      StatTypes stat = StatTypes::Rate;
      int64_t price = 0;
      bool buyable = true;  // below its maximum level
    };
    std::vector<Row> rows;             // in shop-row order
    std::optional<int64_t> packPrice;  // when the level sells card packs
  };

  struct Choice {
    enum class What { Nothing, Upgrade, Pack };
    What what = What::Nothing;
    int row = -1;  // for Upgrade
    bool operator==(const Choice&) const = default;
  };

  /// The rule in one line, as the bot prints it at start.
  static std::string Rule();
  /// The next purchase for `coins`.
  static Choice Next(int64_t coins, const Shop& shop);
  /// The loaded level's shop: its stat rows and its first pack offer.
  static Shop Read();
  /// Buys by the rule in the loaded level until nothing fits. Each purchase is applied, stamped
  /// with `frame`, appended to `done`, and its line handed to `print`.
  static void SpendAll(long long frame, std::vector<BotAction>& done,
                       const std::function<void(const std::string&)>& print);
};

}  // namespace autoplay
