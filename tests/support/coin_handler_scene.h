// The coin handler the game's test levels share, as scene text: a CurrenciesHandler with one
// currency of type Coins on an object named "Currencies", and the coin counter levels that fly
// coins to (an overlay canvas with the counter, the icon and piece templates and the handler).
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

/// The handler's object, `id` its scene id. `handlerFields` and `currencyFields` are further
/// JSON members of the handler and of its one currency ("\"canvas\": \"#canvas\"", …).
inline std::string CoinHandlerObject(std::string_view id, std::string_view handlerFields = "",
                                     std::string_view currencyFields = "") {
  std::string fields(handlerFields);
  if (!fields.empty()) fields += ", ";
  std::string currency = R"({"name": "Coin", "type": "Coins")";
  if (!currencyFields.empty()) currency += ", " + std::string(currencyFields);
  return R"({"id": ")" + std::string(id) +
         R"(", "name": "Currencies", "components": [{"type": "CurrenciesHandler", "fields": {)" +
         fields + R"("currencies": [)" + currency + "}]}}]}";
}

/// A coin counter on an overlay canvas ("#counter"), the icon and piece templates ("#icon",
/// "#piece") and the handler ("#handler", last), coins gaining `multiplier` times.
inline std::string CoinCounterObjects(float multiplier = 1.0f) {
  return R"(
      {"id": "canvas", "name": "Canvas",
       "components": [{"type": "RectTransform"},
                      {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
       "children": [
         {"id": "counter", "name": "Counter",
          "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [200, 400]}},
                         {"type": "TextLabel"},
                         {"type": "Animator", "fields": {"controller": "ui_pop_animator"}}]},
         {"prefab": "coin_icon", "id": "icon", "active": false}]},
      {"prefab": "coin_piece", "id": "piece", "active": false},
      )" +
         CoinHandlerObject("handler", R"("canvas": "#canvas", "floatingIcon": "#icon")",
                           R"("icon": "coin", "iconScale": [0.8, 0.8, 0.8], "multiplier": )" +
                               std::to_string(multiplier) +
                               R"(, "amountText": "#counter", "anim": "#counter",
                         "pieceTemplate": "#piece", "iconTarget": "#counter")");
}

}  // namespace testing_support
