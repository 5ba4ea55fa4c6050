// CoinSpender: how the bot spends coins between levels. It buys stat upgrades among Rate, Power,
// Year, Range and Income, the least-upgraded affordable one first (then the cheapest: the shop's
// prices may never rise, so price alone would buy one stat forever), until it has bought three
// since its last
// card pack; then it saves for the cheaper pack offer, buys it and starts over. With every row
// maxed out it only buys packs; in a level that sells no packs it only buys upgrades.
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
  /// Upgrades bought between two packs.
  static constexpr int kUpgradesPerPack = 3;

  /// What the shop offers now.
  struct Shop {
    struct Row {
      StatTypes stat = StatTypes::Rate;
      int64_t price = 0;
      bool buyable = true;  // below its maximum level
      int level = 0;        // the stat's level now
    };
    struct Pack {
      int offer = 0;  // the id the collection's Purchase takes
      int64_t price = 0;
    };
    std::vector<Row> rows;     // in shop-row order
    std::optional<Pack> pack;  // the cheaper offer, when the level sells card packs
  };

  struct Choice {
    enum class What { Nothing, Upgrade, Pack };
    What what = What::Nothing;
    int row = -1;    // for Upgrade
    int offer = -1;  // for Pack
    bool operator==(const Choice&) const = default;
  };

  /// The rule in one line, as the bot prints it at start.
  static std::string Rule();
  /// The next purchase for `coins`, `upgradesSincePack` upgrades after the last pack.
  static Choice Next(int64_t coins, const Shop& shop, int upgradesSincePack);
  /// The loaded level's shop: its stat rows and its cheaper pack offer.
  static Shop Read();
  /// Buys by the rule in the loaded level until it buys nothing more, keeping
  /// `upgradesSincePack` up to date. Each purchase is applied, stamped with `frame`, appended to
  /// `done`, and its line handed to `print`.
  static void SpendAll(long long frame, int& upgradesSincePack, std::vector<BotAction>& done,
                       const std::function<void(const std::string&)>& print);
};

}  // namespace autoplay
