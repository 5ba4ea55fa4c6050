/*
 * Turns live game state into JSON for the record of a run. Progression reads the currency store
 * and the stats and cards singletons as they stand at the call. Level flattens one ending, an
 * optional trace and the bot's actions, and embeds a progression the caller has already taken, so
 * the caller decides which moment "after" describes. Nothing is kept between calls, and
 * ordered_json holds keys in insertion order, so the order of the assignments is the order in the
 * output.
 */
#include "app/run_report.h"

#include <cmath>

#include "progression/cards/card.h"
#include "progression/cards/card_db.h"
#include "progression/cards/cards_handler.h"
#include "progression/stats/stat.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/stored_text.h"

namespace app {
namespace {

// One decimal is what a designer reads; more is noise of the float sums.
double Tenths(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

}  // namespace

nlohmann::ordered_json RunReport::Progression() {
  nlohmann::ordered_json p;
  p["balance"] = SaveLoadManager::GetCurrency("Coins");
  nlohmann::ordered_json stats = nlohmann::ordered_json::object();
  if (auto* handler = Velka::Stats::StatsHandler::GetInstance()) {
    for (const auto& row : handler->stats) {
      const Velka::Stats::Stat* stat = row.GetStat();
      if (!stat) continue;
      // Keyed by stat name, so a second row of the same type would overwrite the first.
      stats[StoredText::EnumName(row.StatType())] = {{"level", stat->Level()},
                                                     {"price", row.price}};
    }
  }
  p["stats"] = stats;
  nlohmann::ordered_json cards = nlohmann::ordered_json::array();
  // Without a handler or its collection the two pack keys are absent, while "cards" is still
  // written as an empty array.
  if (auto* handler = Velka::Cards::CardsHandler::GetInstance(); handler && handler->cards) {
    p["packLevel"] = handler->boughtCardLevel;
    p["packCounter"] = handler->boughtCardCounter;
    for (const Velka::Cards::Card& card : handler->cards->cards) {
      cards.push_back(
          {{"name", card.Name()}, {"count", card.CardCount()}, {"level", card.Level()}});
    }
  }
  p["cards"] = cards;
  return p;
}

nlohmann::ordered_json RunReport::Level(const autoplay::LevelWatcher::Ending& e,
                                        const levelmap::RunTrace::Level* trace,
                                        const std::vector<autoplay::BotAction>& bought,
                                        const nlohmann::ordered_json& progression) {
  nlohmann::ordered_json j;
  j["level"] = e.shownLevel;
  j["buildIndex"] = e.buildIndex;
  j["won"] = e.won;
  j["coins"] = e.coins;
  j["distance"] = Tenths(e.distance);
  j["punches"] = e.punches;
  j["enemies"] = e.enemies;
  j["bags"] = e.bags;
  j["meters"] = e.meters;
  j["frames"] = e.frames;
  j["seconds"] = std::round(e.seconds * 100.0) / 100.0;
  // Without a trace these keys are left out altogether, so a reader can tell "not traced" from a
  // traced level with no losses.
  if (trace) {
    j["yearsLost"] = Tenths(trace->yearsLost());
    nlohmann::ordered_json losses = nlohmann::ordered_json::array();
    for (const levelmap::RunTrace::YearLoss& l : trace->losses) {
      // The trace's points are two-dimensional: their y goes out as "z".
      losses.push_back({{"x", Tenths(l.at.x)},
                        {"z", Tenths(l.at.y)},
                        {"years", Tenths(l.years)},
                        {"cause", l.hit ? "hit" : "gate"},
                        {"section", l.section}});
    }
    j["losses"] = losses;
    if (trace->death) {
      j["death"] = {{"x", Tenths(trace->death->x)}, {"z", Tenths(trace->death->y)}};
    } else {
      // An explicit null: the level was traced and holds no death.
      j["death"] = nullptr;
    }
  }
  nlohmann::ordered_json stats = nlohmann::ordered_json::object();
  int packs = 0;
  auto* handler = Velka::Stats::StatsHandler::GetInstance();
  for (const autoplay::BotAction& a : bought) {
    if (a.kind == autoplay::BotAction::Kind::BuyPack) ++packs;
    // An upgrade's arg is an index into the handler's current stats list. The negative test has to
    // come before the cast to size_t below, which would turn -1 into a huge index.
    if (a.kind != autoplay::BotAction::Kind::UpgradeStat || !handler || a.arg < 0 ||
        a.arg >= static_cast<int>(handler->stats.size())) {
      continue;
    }
    const std::string name =
        StoredText::EnumName(handler->stats[static_cast<size_t>(a.arg)].StatType());
    // A name not seen yet counts from 0, so two upgrades of one stat give 2.
    stats[name] = stats.value(name, 0) + 1;
  }
  j["bought"] = {{"stats", stats}, {"packs", packs}};
  j["after"] = progression;
  return j;
}

}  // namespace app
