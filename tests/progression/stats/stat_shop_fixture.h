// A shop level on a 540×960 canvas (1080×1920 screen): a coin CurrenciesHandler, one stat row
// prefab per authored row (row i's buy control centred at BuyPoint(i)) and the StatsHandler
// selling them, over a small stat table of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/data_assets.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stat_ui.h"
#include "progression/stats/stats_db.h"
#include "progression/stats/stats_handler.h"
#include "support/coin_handler_scene.h"

namespace stat_shop_tests {

/// The table: Fast (Rate 1→3 over 4 levels), Reach (Range 0.48→0.6 over 2), Punch (Power
/// 10→110 over 10), Coins (Income 1→5 over 4).
inline void PutTable(platform::Engine& engine) {
  auto db = std::make_unique<Velka::Stats::StatsDB>();
  db->stats.emplace_back("Fast", "punches a second", platform::SpriteRef("stat_Rate"), 4, 1, 3,
                         StatTypes::Rate);
  db->stats.emplace_back("Reach", "", platform::SpriteRef("stat_Range"), 2, 0.48f, 0.6f,
                         StatTypes::Range);
  db->stats.emplace_back("Punch", "", platform::SpriteRef("stat_Power"), 10, 10, 110,
                         StatTypes::Power);
  db->stats.emplace_back("Coins", "", platform::SpriteRef("stat_Income"), 4, 1, 5,
                         StatTypes::Income);
  engine.dataAssets().Put("shop_stats", std::move(db));
}

/// Row i's place on the canvas, 160 units apart from the top.
inline float RowY(size_t i) { return 300.0f - 160.0f * static_cast<float>(i); }

/// The centre of row i's buy control, in screen pixels.
inline glm::vec2 BuyPoint(size_t i) {
  // Canvas centre (270, 480) + row offset; the control sits 14 units in from the row's right
  // edge (row 500 wide) and 14 below its middle, 150 × 72.
  const glm::vec2 units{270.0f + 250.0f - 14.0f - 75.0f, 480.0f + RowY(i) - 14.0f};
  return units * 2.0f;
}

/// The level text: `rows` are each row's StatUnit fields (JSON members without braces);
/// `rowOverrides` (JSON members, may be empty) are added to every row prefab's overrides;
/// `canvasChildren` (JSON objects, may be empty) go on the canvas after the rows.
inline std::string LevelText(const std::vector<std::string>& rows,
                             const std::string& rowOverrides = "",
                             const std::string& canvasChildren = "") {
  std::string views;
  std::string units;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string id = "row" + std::to_string(i);
    if (i) {
      views += ",";
      units += ",";
    }
    views += R"({"prefab": "ui/stat_row", "id": ")" + id + R"(", "overrides": {"@RectTransform":
               {"anchoredPosition": [0, )" +
             std::to_string(RowY(i)) + "]}" + (rowOverrides.empty() ? "" : ", " + rowOverrides) +
             "}}";
    units += "{" + rows[i] + R"(, "statUI": "#)" + id + R"(@StatUI"})";
  }
  if (!canvasChildren.empty()) views += (views.empty() ? "" : ",") + canvasChildren;
  return R"({"objects": [
    {"id": "canvas", "name": "Canvas",
     "components": [{"type": "RectTransform"},
                    {"type": "Canvas", "fields": {"referenceResolution": [540, 960]}}],
     "children": [)" +
         views + R"(]},
)" + testing_support::CoinHandlerObject("money") +
         R"(,
    {"id": "stats", "name": "Stats",
     "components": [{"type": "StatsHandler", "fields": {"statsDB": "shop_stats",
                     "BuyCurrencyType": "Coins", "stats": [)" +
         units + "]}}]}]}";
}

/// What a test reads of a loaded shop.
struct Shop {
  Velka::Stats::StatsHandler* stats = nullptr;
  CurrenciesHandler* money = nullptr;

  Velka::Stats::StatUnit& row(size_t i) const { return stats->stats.at(i); }
  Velka::Stats::StatUI& view(size_t i) const { return *row(i).statUI; }
  int64_t balance() const { return money->GetAmount(CurrencyTypes::Coins); }
};

/// Loads the level into `scene` (the first frame has not run yet).
inline Shop LoadShop(platform::Scene& scene, const std::vector<std::string>& rows,
                     const std::string& rowOverrides = "", const std::string& canvasChildren = "") {
  auto roots = platform::SceneLoader(scene).LoadSceneText(
      LevelText(rows, rowOverrides, canvasChildren), "shop_level.json");
  Shop shop;
  shop.money = roots.at(1)->GetComponent<CurrenciesHandler>();
  shop.stats = roots.at(2)->GetComponent<Velka::Stats::StatsHandler>();
  return shop;
}

}  // namespace stat_shop_tests
