// BotAction: one thing the bot does by calling the game instead of through the pointer: a
// shop purchase, closing the bought-card panel, hiding the level-end stats, the next-level and
// restart controls. The bot
// applies them before a frame; a recording keeps them with that frame so a replay repeats them.
#pragma once

#include <string>
#include <string_view>

namespace autoplay {

class BotAction {
 public:
  enum class Kind {
    UpgradeStat,
    BuyPack,
    HideLevelEndStats,
    LoadNextLevel,
    RestartLevel,
    CloseCardPanel,
    CloseInfoPopup
  };

  Kind kind = Kind::LoadNextLevel;
  int arg = 0;           // UpgradeStat: the shop row; BuyPack: the offer id
  long long frame = -1;  // applied before this frame (from 0)

  /// Does it to the loaded level. Purchases return their report line ("bought ..."); anything
  /// that could not be done returns a line saying so; the level controls return "".
  std::string Apply() const;

  static std::string_view KindName(Kind kind);
  /// false for an unknown name.
  static bool KindFromName(std::string_view name, Kind& out);

  bool operator==(const BotAction&) const = default;
};

}  // namespace autoplay
