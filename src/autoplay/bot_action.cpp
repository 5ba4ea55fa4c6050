/*
 * Carries out one bot action on the loaded level by calling the game's singletons or clicking its
 * buttons, and maps action kinds to and from text. Apply splits the kinds in two: purchases and
 * the two closing clicks need only their own handler and return at once, while the level controls
 * go on to a second switch that needs the in-game interface. A purchase is judged by the coin
 * balance before and after the call, not by a returned result.
 */
#include "autoplay/bot_action.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "levelflow/in_game_ui.h"
#include "platform/ui/button.h"
#include "progression/cards/cards_handler.h"
#include "progression/cards/info_panel.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stats_handler.h"

namespace autoplay {
namespace {

// Both name lookups scan this table, so a new Kind needs a row here and a larger array size.
constexpr std::array<std::pair<BotAction::Kind, std::string_view>, 7> kNames{{
    {BotAction::Kind::UpgradeStat, "UpgradeStat"},
    {BotAction::Kind::BuyPack, "BuyPack"},
    {BotAction::Kind::HideLevelEndStats, "HideLevelEndStats"},
    {BotAction::Kind::LoadNextLevel, "LoadNextLevel"},
    {BotAction::Kind::RestartLevel, "RestartLevel"},
    {BotAction::Kind::CloseCardPanel, "CloseCardPanel"},
    {BotAction::Kind::CloseInfoPopup, "CloseInfoPopup"},
}};

std::string_view StatName(StatTypes type) {
  const auto* entry = platform::EnumNames<StatTypes>::Get().FindByValue(static_cast<int>(type));
  return entry ? entry->first : std::string_view("?");
}

// With no currencies handler this reads 0 both before and after a purchase, which the callers then
// report as not bought.
int64_t Coins() {
  CurrenciesHandler* c = CurrenciesHandler::GetInstance();
  return c ? c->GetAmount(CurrencyTypes::Coins) : 0;
}

// The row is an index into the handler's stats. The checks run left to right, so the index is
// known to be in range before stats[row] is touched.
std::string UpgradeStat(int row) {
  Velka::Stats::StatsHandler* h = Velka::Stats::StatsHandler::GetInstance();
  if (!h || row < 0 || row >= static_cast<int>(h->stats.size()) || !h->stats[row].GetStat()) {
    return fmt::format("could not buy: no stat shop row {}", row);
  }
  Velka::Stats::StatUnit& unit = h->stats[row];
  // Read before Buy, so the failure line quotes the price asked whatever Buy does to the unit.
  const int price = unit.price;
  const int64_t before = Coins();
  unit.Buy();
  const int64_t after = Coins();
  if (after == before)
    return fmt::format("could not buy {} for {} coins", unit.GetStat()->Name(), price);
  // The cost is the drop in the balance: 500 before and 380 after prints 120 coins, 380 left.
  // Levels print from one, so a stored level 0 shows as level 1.
  return fmt::format("bought {} level {} for {} coins, {} left", StatName(unit.StatType()),
                     unit.GetStat()->Level() + 1, before - after, after);
}

std::string BuyPack(int id) {
  Velka::Cards::CardsHandler* h = Velka::Cards::CardsHandler::GetInstance();
  if (!h) return "could not buy a card pack: no card collection in this level";
  const int64_t before = Coins();
  h->Purchase(id);
  const int64_t after = Coins();
  // Offer ids count from zero but print from one: id 0 is reported as card pack 1.
  if (after == before) return fmt::format("could not buy card pack {}", id + 1);
  std::string drawn;
  for (const Velka::Cards::Card* card : h->DrawnCards()) {
    if (!drawn.empty()) drawn += ", ";
    drawn += card ? card->Name() : std::string("?");
  }
  return fmt::format("bought card pack {} for {} coins, {} left; pack level {}; cards drawn: {}",
                     id + 1, before - after, after, h->boughtCardLevel + 1, drawn);
}

// Clicks the first shown button at or under `control`: its own authored event does the rest.
std::string Press(platform::SceneObject* control, BotAction::Kind kind) {
  // A null control and a control without a button both end as null here, so one failure line
  // serves both.
  platform::Button* button =
      control ? control->GetComponentInChildren<platform::Button>() : nullptr;
  if (!button)
    return fmt::format("could not {}: its control is not shown", BotAction::KindName(kind));
  button->Click();
  return "";
}

}  // namespace

std::string BotAction::Apply() const {
  switch (kind) {
    case Kind::UpgradeStat:
      return UpgradeStat(arg);
    case Kind::BuyPack:
      return BuyPack(arg);
    case Kind::CloseCardPanel:
      if (Velka::Cards::CardsHandler* h = Velka::Cards::CardsHandler::GetInstance()) {
        return Press(h->boughtCardButton.get(), kind);
      }
      return "could not CloseCardPanel: no card collection in this level";
    case Kind::CloseInfoPopup: {
      // The popup's own button, as a player's tap on it.
      Velka::Cards::InfoPanel* info = Velka::Cards::InfoPanel::GetInstance();
      platform::SceneObject* popup = info ? info->panel.get() : nullptr;
      auto* button = popup ? popup->GetComponentInChildren<platform::Button>(false) : nullptr;
      if (!button) return "could not CloseInfoPopup: no popup button in this level";
      button->Click();
      return "";
    }
    // The kinds handled above have all returned, so they work without an InGameUI; the rest go on
    // to the lookup below.
    default:
      break;
  }
  InGameUI* ui = InGameUI::GetInstance();
  if (!ui) return fmt::format("could not {}: no level interface", KindName(kind));
  switch (kind) {
    case Kind::HideLevelEndStats:
      // The panel's one control is its close control.
      if (platform::SceneObject* panel = ui->levelEndStats.get()) return Press(panel, kind);
      break;
    case Kind::LoadNextLevel:
      // No result is read back, so the empty string returned means only that the call was made.
      ui->LoadNextLevel();
      break;
    case Kind::RestartLevel:
      ui->RestartLevel();
      break;
    default:
      break;
  }
  return "";
}

std::string_view BotAction::KindName(Kind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return "?";
}

// The match is exact and case-sensitive, and out is left untouched when it fails.
bool BotAction::KindFromName(std::string_view name, Kind& out) {
  for (const auto& [k, n] : kNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

}  // namespace autoplay
