// A level holding the game's own collection screen prefab (26-card catalogue, tile and panel
// prefabs, three slots unlocking at shown levels 1, 3 and 5) under a canvas, with a coin owner.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card_behaviour.h"
#include "progression/cards/card_panel.h"
#include "progression/cards/cards_handler.h"
#include "progression/cards/info_panel.h"
#include "progression/currencies/currencies_handler.h"
#include "support/coin_handler_scene.h"
#include "support/engine_fixture.h"

namespace card_views_tests {

using Velka::Cards::Card;
using Velka::Cards::CardBehaviour;
using Velka::Cards::CardPanel;
using Velka::Cards::CardsHandler;
using Velka::Cards::InfoPanel;

inline const std::string kLevel =
    R"({"objects": [)" + testing_support::CoinHandlerObject("coins") + R"(,
  {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
   "children": [{"prefab": "ui/collection_screen", "id": "cards"}]}]})";

class CardViewsTest : public testing_support::EngineFixture {
 protected:
  /// Loads the level at shown level `fakeLevel` and runs its first frame.
  CardsHandler& LoadLevel(int fakeLevel = 1) {
    store.SetInt("fakeLevel", fakeLevel);
    platform::SceneLoader(scene()).LoadSceneText(kLevel, "card_views_level.json");
    RunFrames(1);
    return *CardsHandler::GetInstance();
  }

  /// The object at `path` below the collection's root.
  platform::SceneObject& Find(const std::string& path) {
    platform::SceneObject* canvas = scene().Find("Canvas");
    EXPECT_NE(canvas, nullptr);
    platform::Transform* t = canvas->transform().Find("Card Collection/" + path);
    EXPECT_NE(t, nullptr) << path;
    return t->object();
  }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  std::string Text(const std::string& path) {
    return Find(path).GetComponent<platform::TextLabel>()->text();
  }
  bool Interactable(const std::string& path) {
    return Find(path).GetComponent<platform::Button>()->interactable();
  }

  /// Card `id`'s progress, then a refresh of the collection (as a load would leave it).
  Card& SetProgress(CardsHandler& h, int id, int level, int count) {
    Card& card = *h.GetCard(id);
    card.Load(Card::SaveUnit(id, count, level));
    h.UpdateUI();
    return card;
  }
  CardBehaviour& Tile(CardsHandler& h, int id) {
    return *h.spawnedCards[static_cast<size_t>(id)].get();
  }
  bool TileShown(CardsHandler& h, int id, const std::string& path) {
    return Tile(h, id).transform().Find(path)->object().activeSelf();
  }
  std::string TileText(CardsHandler& h, int id, const std::string& path) {
    return Tile(h, id).transform().Find(path)->object().GetComponent<platform::TextLabel>()->text();
  }
  void GiveCoins(int64_t amount) {
    CurrenciesHandler::GetInstance()->UpdateCurrency(amount, CurrencyTypes::Coins, false, false);
  }

  static constexpr const char* kPanel = "Card Panel/Frame/Window/";
};

}  // namespace card_views_tests
