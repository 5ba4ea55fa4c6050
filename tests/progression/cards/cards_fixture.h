// A level with a coin balance, the collection's labels, sliders and offers, the bought-card
// panel and three equip slots (unlock levels 1, 1 and 3), wired to a CardsHandler over a small
// test catalogue of ten cards, common first.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/data_assets.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "progression/cards/card_db.h"
#include "progression/cards/cards_handler.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/coin_handler_scene.h"
#include "support/engine_fixture.h"

namespace cards_tests {

using Velka::Cards::Card;
using Velka::Cards::CardDB;
using Velka::Cards::CardsHandler;

/// Ten cards: four common, two uncommon, two rare, one epic, one legendary.
inline std::unique_ptr<CardDB> TestCatalogue(const std::string& name = "Test") {
  // Builds a new database on each call, so a test that changes its cards does not touch another
  // catalogue. The caller owns the result until it hands it to the engine's data assets.
  auto db = std::make_unique<CardDB>();
  db->_name = name;
  // Position in this array becomes the card's index in the catalogue, and the tests rely on it:
  // card 4 is the first uncommon, card 6 the first rare, card 9 the only legendary. Draws are
  // checked by index too, so reordering or inserting a rarity changes expected numbers in the
  // other tests.
  const CardRarity rarities[] = {CardRarity::Common,   CardRarity::Common,   CardRarity::Common,
                                 CardRarity::Common,   CardRarity::Uncommon, CardRarity::Uncommon,
                                 CardRarity::Rare,     CardRarity::Rare,     CardRarity::Epic,
                                 CardRarity::Legendary};
  // The bound of 10 must stay equal to the number of rarities above, since the loop reads
  // rarities[i] for each card.
  for (int i = 0; i < 10; ++i) {
    db->cards.emplace_back("card " + std::to_string(i), "", rarities[i], CardStatType::damage,
                           std::vector<float>{1.0f, 2.0f}, std::vector<float>{},
                           std::vector<float>{}, 0.0f, 0.0f,
                           platform::SpriteRef("card_frame_Common"));
  }
  db->Validate("test_cards");
  return db;
}

// Returns two JSON texts joined by a bar: first the slot's scene object, then the equipSlots
// record that refers to it. The slot number is added to each id, so slot 2 has "#bgU2" and does
// not clash with slot 1. Names such as "Lock" and "Level" repeat across slots, so tests reach
// these parts through the slot's own fields and not by name.
inline std::string Slot(int i, int unlock) {
  const std::string n = std::to_string(i);
  // The backgrounds start inactive and are listed in bgs from common to legendary, so bgs[1] is
  // the uncommon one and bgs[2] the rare one. No bar may appear in this text before the separator,
  // because LoadLevel cuts at the first one it finds.
  return R"({"id": "slot)" + n + R"(", "name": "Slot)" + n + R"(",
    "components": [{"type": "RectTransform"}, {"type": "Image"}],
    "children": [
      {"id": "lock)" +
         n + R"(", "name": "Lock", "components": [{"type": "RectTransform"},
        {"type": "TextLabel"}]},
      {"id": "levelHolder)" +
         n + R"(", "name": "LevelHolder", "components": [{"type": "RectTransform"}],
       "children": [{"id": "level)" +
         n + R"(", "name": "Level",
                     "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
      {"id": "bgC)" +
         n + R"(", "name": "BgCommon", "active": false},
      {"id": "bgU)" +
         n + R"(", "name": "BgUncommon", "active": false},
      {"id": "bgR)" +
         n + R"(", "name": "BgRare", "active": false},
      {"id": "bgE)" +
         n + R"(", "name": "BgEpic", "active": false},
      {"id": "bgL)" +
         n + R"(", "name": "BgLegendary", "active": false}]})" + "|" + R"({"icon": "#slot)" + n +
         R"(", "lockCover": "#lock)" + n + R"(",
      "lockedText": "#lock)" +
         n + R"(", "levelText": "#level)" + n + R"(",
      "bgs": ["#bgC)" +
         n + R"(", "#bgU)" + n + R"(", "#bgR)" + n + R"(", "#bgE)" + n + R"(", "#bgL)" + n +
         R"("], "unlockStage": )" + std::to_string(unlock) + "}";
}

class CardsTest : public testing_support::EngineFixture {
 protected:
  // The raw pointer is taken before the move, because db is empty afterwards. From then on the
  // data assets own the catalogue, under the key "test_cards" that the level's "cards" field
  // names.
  CardsTest() {
    auto db = TestCatalogue();
    catalogue = db.get();
    engine->dataAssets().Put("test_cards", std::move(db));
  }

  /// Loads the level; `handlerFields` are extra CardsHandler fields (JSON members, each with a
  /// trailing comma). Runs one frame, so the collection has started.
  CardsHandler& LoadLevel(const std::string& handlerFields = "") {
    std::string slotObjects, slotRecords;
    // The third slot needs level 3, so at shown level 1 the first two slots are open and the last
    // one is locked.
    const int unlocks[] = {1, 1, 3};
    for (int i = 0; i < 3; ++i) {
      const std::string s = Slot(i, unlocks[i]);
      // Cuts the pair from Slot at the bar. Each object gets a trailing comma because more
      // children follow it in the canvas, while the records make up the whole equipSlots array and
      // so take a comma only before the second and third.
      const size_t bar = s.find('|');
      slotObjects += s.substr(0, bar) + ",";
      slotRecords += (i ? "," : "") + s.substr(bar + 1);
    }
    // References with "#" point at ids in this same text, so an id must be renamed in both places.
    // BoughtPanel and Equipping start inactive, which lets tests see them open, and OldTile sits
    // in the holder as a leftover for the next purchase to clear.
    const std::string text = R"({"objects": [
)" + testing_support::CoinHandlerObject("coins") +
                             R"(,
      {"id": "canvas", "name": "Canvas",
       "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [)" + slotObjects +
                             R"(
         {"id": "levelText", "name": "LevelText", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
         {"id": "counterText", "name": "CounterText", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
         {"id": "counterSlider", "name": "CounterSlider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
         {"id": "list", "name": "CardList", "components": [{"type": "RectTransform"}]},
         {"id": "equipping", "name": "Equipping", "active": false, "components": [{"type": "RectTransform"}],
          "children": [{"id": "equippingImage", "name": "Image", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
         {"id": "price1", "name": "Price1", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
         {"id": "price2", "name": "Price2", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
         {"id": "buy1", "name": "Buy1", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
         {"id": "buy2", "name": "Buy2", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
         {"id": "cover1", "name": "Cover1", "components": [{"type": "RectTransform"}]},
         {"id": "cover2", "name": "Cover2", "components": [{"type": "RectTransform"}]},
         {"id": "panel", "name": "BoughtPanel", "active": false, "components": [{"type": "RectTransform"}],
          "children": [
            {"id": "holder", "name": "Holder", "components": [{"type": "RectTransform"}],
             "children": [{"id": "oldTile", "name": "OldTile"}]},
            {"id": "close", "name": "Close", "components": [{"type": "RectTransform"}]},
            {"id": "panelSlider", "name": "PanelSlider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
            {"id": "panelText", "name": "PanelText", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
            {"id": "panelLevel", "name": "PanelLevel", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
            {"id": "fx", "name": "LevelUpFx", "components": [{"type": "ParticleEffect"}]}]}]},
      {"id": "cards", "name": "Cards", "components": [{"type": "CardsHandler", "fields": {)" +
                             handlerFields + R"(
        "cards": "test_cards", "spawnedCardHolderOnUI": "#list", "boughtCardHolder": "#holder",
        "boughtCardPanel": "#panel", "boughtCardButton": "#close",
        "boughtCardPanelLevelUpFx": "#fx", "boughtCardPanelSlider": "#panelSlider",
        "boughtCardPanelText": "#panelText", "boughtCardLevelText": "#panelLevel",
        "levelText": "#levelText", "boughtCardCounterText": "#counterText",
        "boughtCardCounterSlider": "#counterSlider", "equippingCardImage": "#equippingImage",
        "equippingCardHolder": "#equipping", "priceText1": "#price1", "priceText2": "#price2",
        "purchaseButton1": "#buy1", "purchaseButton2": "#buy2", "purchaseCover1": "#cover1",
        "purchaseCover2": "#cover2", "equipSlots": [)" +
                             slotRecords + R"(]}}]}]})";
    platform::SceneLoader(scene()).LoadSceneText(text, "cards_level.json");
    RunFrames(1);
    // The reference belongs to the level just loaded. A test that unloads the level and loads
    // again takes the new reference from the second call.
    return *CardsHandler::GetInstance();
  }

  // Looks the object up by name and returns its component of type T. The name must exist in the
  // level and the object must carry that component; a missing name is reported with the name in
  // the failure.
  template <class T>
  T& Get(const std::string& name) {
    platform::SceneObject* o = Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<T>();
  }
  // Walks the whole scene depth first with its own stack, starting from the root objects. It does
  // not look at the active state, so a closed BoughtPanel is found as well. Children pushed last
  // are visited first, so with a repeated name the later sibling's branch wins. Returns null if
  // nothing matches, which the tests use to show that OldTile is gone.
  platform::SceneObject* Find(const std::string& name) {
    std::vector<platform::Transform*> stack;
    std::vector<platform::SceneObject*> roots;
    scene().GetRootObjects(roots);
    for (platform::SceneObject* root : roots) stack.push_back(&root->transform());
    while (!stack.empty()) {
      platform::Transform* t = stack.back();
      stack.pop_back();
      if (t->object().name() == name) return &t->object();
      for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return nullptr;
  }
  std::string Text(const std::string& name) { return Get<platform::TextLabel>(name).text(); }

  /// Runs frames until the reveal has shown every card and waits for the panel to close.
  void RunReveal() { RunFrames(60); }
  /// Closes the panel and lets the reveal finish.
  void CloseAndFinish(CardsHandler& h) {
    // The close has to come before the frames: the news of a raised pack level is held back until
    // the panel closes, and the frames then let it go out.
    h.CloseBoughtCardPanel();
    RunFrames(60);
  }

  // Not owned here. The cards keep their state in memory when a level is unloaded, so tests that
  // check the store reset them with Load(std::nullopt) before loading again.
  CardDB* catalogue = nullptr;
};

}  // namespace cards_tests
