// The card views on the game's own collection prefabs: tiles per rarity and ownership, the card
// panel's texts, stat rows and controls (enhance, equip into free, full and locked slots,
// unequip), the new-level popup, and a pack revealed through bought-card tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_views_fixture.h"
#include "helpers/number_extensions.h"
#include "platform/render/particle_effect.h"
#include "platform/services/log.h"
#include "progression/stored_state/serialized_list.h"

namespace card_views_tests {
namespace {

// The order matters twice over: the tests cast a card's rarity to an int to index this array, and
// they append the names to object paths such as "Frame Rare" or "Art/Art Bg Epic".
const char* const kRarities[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

// Position i in the spawned list, child i of the grid and card i of the catalogue must agree. The
// fixture's Tile helper indexes the spawned list by card id, so the other tests here lean on this
// order.
TEST_F(CardViewsTest, TheListHasOneTilePerCardInCatalogueOrder) {
  CardsHandler& h = LoadLevel();
  platform::Transform& list = Find("Screen/Card Scroll/Card Grid").transform();
  ASSERT_EQ(h.spawnedCards.size(), 26u);
  ASSERT_EQ(list.childCount(), 26);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(&list.GetChild(i)->object(), &Tile(h, i).object()) << i;
    EXPECT_EQ(Tile(h, i).GetCard(), h.GetCard(i)) << i;
    EXPECT_EQ(Tile(h, i).icon->sprite().name, "card_art_" + std::to_string(i));
  }
}

// The badge shows the stored level plus one, and the slider is copies divided by the need at that
// level: 3 copies against 6 at level 2 give 0.5. A single copy at level 0 already removes the
// lock, and so does level 1 with no copies left. Reaching the need swaps the fill for the ready
// mark.
TEST_F(CardViewsTest, TileLooks) {
  struct Case {
    const char* what;
    int id, level, count;
    bool equip;
    bool lock, counter, ready, equipped;
    const char* levelText;
    const char* counterText;
    float slider;
  };
  const Case cases[] = {
      {"not owned", 0, 0, 0, false, true, false, false, false, "1", "0/2", 0.0f},
      {"one copy", 0, 0, 1, false, false, true, false, false, "1", "1/2", 0.5f},
      {"level 2, 3 of 6", 7, 2, 3, false, false, true, false, false, "3", "3/6", 0.5f},
      {"level 2, 6 of 6", 13, 2, 6, false, false, true, true, false, "3", "6/6", 1.0f},
      {"equipped", 22, 1, 0, true, false, true, false, true, "2", "0/4", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardsHandler& h = LoadLevel();
    SetProgress(h, c.id, c.level, c.count);
    // The slot is filled directly, without going through a waiting equip choice, so this case
    // tests only how the tile looks once its card is equipped.
    if (c.equip) h.equipSlots[0].EquipCard(h.GetCard(c.id), h, false, false);
    EXPECT_EQ(TileShown(h, c.id, "Lock"), c.lock);
    EXPECT_EQ(TileShown(h, c.id, "Upgrade"), c.counter);
    EXPECT_EQ(TileShown(h, c.id, "Upgrade/Ready"), c.ready);
    EXPECT_EQ(TileShown(h, c.id, "Upgrade/Fill"), !c.ready);
    EXPECT_EQ(TileShown(h, c.id, "Equipped"), c.equipped);
    EXPECT_EQ(TileText(h, c.id, "Level Badge/Level"), c.levelText);
    EXPECT_EQ(TileText(h, c.id, "Upgrade/Count"), c.counterText);
    EXPECT_FLOAT_EQ(Tile(h, c.id).upgradeSlider->value(), c.slider);
    // Each pass loads the level again, so the old scene and whatever was stored go first.
    // Otherwise one case's progress or equipped card could leak into the next.
    scene().UnloadLevel();
    store.DeleteAll();
  }
}

TEST_F(CardViewsTest, EachTileShowsOnlyItsRaritysFrame) {
  CardsHandler& h = LoadLevel();
  // First card of each rarity in the catalogue.
  const int firstOf[] = {0, 7, 13, 18, 22};
  for (int r = 0; r < 5; ++r) {
    // All 25 pairs are checked, so a second frame left showing on a tile fails just as a missing
    // one does.
    for (int f = 0; f < 5; ++f) {
      EXPECT_EQ(TileShown(h, firstOf[r], std::string("Frame ") + kRarities[f]), f == r)
          << "card " << firstOf[r] << ", frame " << kRarities[f];
    }
  }
}

TEST_F(CardViewsTest, ATileWithoutANeedShowsNoCounter) {
  CardsHandler& h = LoadLevel();
  // The replacement goes in before SetProgress because that helper's UpdateUI refreshes the tiles.
  // With no need to count towards, the text must be empty and the slider 0 even though the card
  // holds 4 copies.
  h.neededCardCountsPerRarity = {Velka::Helpers::SerializedArray<int>(0)};
  SetProgress(h, 3, 1, 4);
  EXPECT_FALSE(TileShown(h, 3, "Upgrade"));
  EXPECT_EQ(TileText(h, 3, "Upgrade/Count"), "");
  EXPECT_EQ(Tile(h, 3).upgradeSlider->value(), 0.0f);
  EXPECT_FALSE(TileShown(h, 3, "Upgrade/Ready"));
}

TEST_F(CardViewsTest, TappingATileOpensThePanelOnItsCardUnlessAnEquipChoiceWaits) {
  CardsHandler& h = LoadLevel();
  // The tile sits below the screen object, so the screen is switched on to make the tile active in
  // the hierarchy before its button is clicked.
  Find("Screen").SetActive(true);
  SetProgress(h, 5, 0, 1);
  Tile(h, 5).GetComponent<platform::Button>()->Click();
  CardPanel& panel = *CardPanel::GetInstance();
  EXPECT_TRUE(panel.IsActive());
  EXPECT_TRUE(Shown("Card Panel/Frame"));
  EXPECT_EQ(panel.GetCard(), h.GetCard(5));
  EXPECT_EQ(Text(std::string(kPanel) + "Name"), h.GetCard(5)->Name());

  panel.CloseButton();
  // The panel stops counting as active at once, while its frame object stays on until the delayed
  // hide has run. The two are therefore checked at different times.
  EXPECT_FALSE(panel.IsActive());
  RunFrames(12);  // the hide trigger, then the frame goes after 0.1 s of real time
  EXPECT_FALSE(Shown("Card Panel/Frame"));

  // Starting an equip choice raises the static IsEquipping flag. While it is up, a tapped tile
  // must leave the panel closed, even though card 6 is owned and would otherwise open it.
  h.EquipItem(h.GetCard(5));
  ASSERT_TRUE(CardsHandler::IsEquipping);
  SetProgress(h, 6, 0, 1);
  Tile(h, 6).OnClicked();
  EXPECT_FALSE(panel.IsActive());
  EXPECT_FALSE(Shown("Card Panel/Frame"));
}

// Close leaves a delayed hide pending, and the panel is shown again two frames later, before that
// hide is due. The 20 frames that follow outlast the 12 the hide needs in the previous test, so a
// hide that was not cancelled would switch the frame off and be caught.
TEST_F(CardViewsTest, ReopeningWhileClosingKeepsThePanelOpen) {
  CardsHandler& h = LoadLevel();
  CardPanel& panel = *CardPanel::GetInstance();
  SetProgress(h, 1, 0, 1);
  panel.ShowPanel(h.GetCard(1), &h);
  panel.Close();
  RunFrames(2);
  panel.ShowPanel(h.GetCard(2), &h);
  RunFrames(20);
  EXPECT_TRUE(Shown("Card Panel/Frame"));
  EXPECT_EQ(panel.GetCard(), h.GetCard(2));
}

// Enhance needs enough copies and a level below the last, while equip needs only an owned card. On
// an equipped card the unequip button replaces the equip button, which is hidden but stays
// interactable. A maxed card still shows its copies against the last need, 5/1000, and counts as
// not ready.
TEST_F(CardViewsTest, PanelTextsAndControls) {
  struct Case {
    const char* what;
    int id, level, count;
    bool equipped;
    bool enhance, equip, equipShown, unequipShown, copies, ready;
    const char* copiesText;
    const char* levelText;
  };
  // The table's last level is 14 for every rarity: at level 14 the card is maxed out.
  const Case cases[] = {
      {"not owned", 0, 0, 0, false, false, false, true, false, false, false, "", "1"},
      {"not enough copies", 7, 2, 3, false, false, true, true, false, true, false, "3/6", "3"},
      {"exactly enough", 7, 2, 6, false, true, true, true, false, true, true, "6/6", "3"},
      {"maxed out", 7, 14, 5, false, false, true, true, false, true, false, "5/1000", "15"},
      {"equipped", 7, 1, 1, true, false, true, false, true, true, false, "1/4", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardsHandler& h = LoadLevel();
    Card& card = SetProgress(h, c.id, c.level, c.count);
    // Equipping comes before ShowPanel so that the panel is filled from the card's final state and
    // picks the right one of the two buttons.
    if (c.equipped) h.equipSlots[0].EquipCard(&card, h, false, false);
    CardPanel& panel = *CardPanel::GetInstance();
    panel.ShowPanel(&card, &h);
    const std::string w = kPanel;
    EXPECT_EQ(Interactable(w + "Enhance Button"), c.enhance);
    EXPECT_EQ(Interactable(w + "Equip Button"), c.equip);
    EXPECT_EQ(Shown(w + "Equip Button"), c.equipShown);
    EXPECT_EQ(Shown(w + "Unequip Button"), c.unequipShown);
    EXPECT_EQ(Shown(w + "Upgrade"), c.copies);
    // A card that is not owned hides the whole copies block, so its parts and text are compared
    // only when the block is shown.
    if (c.copies) {
      EXPECT_EQ(Shown(w + "Upgrade/Ready"), c.ready);
      EXPECT_EQ(Shown(w + "Upgrade/Not Ready"), !c.ready);
      EXPECT_EQ(Text(w + "Upgrade/Copies Text"), c.copiesText);
    }
    EXPECT_EQ(Text(w + "Name"), card.Name());
    EXPECT_EQ(Text(w + "Description"), card.Description());
    EXPECT_EQ(Text(w + "Art/Level Badge/Level"), c.levelText);
    for (int r = 0; r < 5; ++r) {
      const bool mine = r == static_cast<int>(card.Rarity());
      EXPECT_EQ(Shown(w + "Art/Art Bg " + kRarities[r]), mine) << kRarities[r];
      EXPECT_EQ(Shown(w + "Name Backgrounds/Name Bg " + kRarities[r]), mine) << kRarities[r];
    }
    scene().UnloadLevel();
    store.DeleteAll();
  }
}

// Level 2 needs 6 copies, so 3 of them set the slider to 3 / 6 = 0.5. The slider read here is the
// one under "Not Ready", the branch shown while copies are short.
TEST_F(CardViewsTest, NotEnoughCopiesFillTheSliderPartWay) {
  CardsHandler& h = LoadLevel();
  Card& card = SetProgress(h, 7, 2, 3);
  CardPanel::GetInstance()->ShowPanel(&card, &h);
  EXPECT_FLOAT_EQ(Find(std::string(kPanel) + "Upgrade/Not Ready/Copies")
                      .GetComponent<platform::Slider>()
                      ->value(),
                  0.5f);
}

// One panel is shown for card after card without being closed, so rows left over from the previous
// card must be switched off. Card 7 shows the cooldown row "冷却", for example, and card 15 right
// after it must not.
TEST_F(CardViewsTest, StatRowsFollowTheCardsKinds) {
  struct Case {
    int id, level;
    std::vector<std::pair<std::string, std::string>> rows;  // shown rows and their values
  };
  const Case cases[] = {
      {7, 1, {{"伤害", "12.4"}, {"冷却", "7.0"}}},
      {15, 0, {{"伤害", "12.5"}, {"防御", "8.5"}}},
      {11, 0, {{"效果", "3.5"}, {"持续", "2.5"}, {"冷却", "7.0"}}},
      {3, 0, {{"伤害", "5.0"}}},  // its count kind has no row
  };
  const char* const all[] = {"伤害", "防御", "效果", "持续", "冷却"};
  CardsHandler& h = LoadLevel();
  CardPanel& panel = *CardPanel::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.id));
    Card& card = SetProgress(h, c.id, c.level, 1);
    panel.ShowPanel(&card, &h);
    for (const char* row : all) {
      // An empty value stands for a row that must be hidden. Going through all five rows, and not
      // just the expected ones, catches extra rows too.
      std::string value;
      for (const auto& [name, v] : c.rows) {
        if (name == row) value = v;
      }
      const std::string path = std::string(kPanel) + "Stats/" + row + " Row";
      EXPECT_EQ(Shown(path), !value.empty()) << row;
      if (!value.empty()) {
        EXPECT_EQ(Text(path + "/" + row + " Value"), value) << row;
      }
    }
  }
}

// The flag is set before ShowPanel, which fills the rows. The expected text comes from the same
// formatter, so this checks that the row uses it, not how the number is written.
TEST_F(CardViewsTest, UnitTextRowsUseTheShortNumberText) {
  CardsHandler& h = LoadLevel();
  CardPanel& panel = *CardPanel::GetInstance();
  panel.stats[0].isUsingUnitText = true;  // the damage row
  Card& card = SetProgress(h, 7, 0, 1);
  panel.ShowPanel(&card, &h);
  EXPECT_EQ(Text(std::string(kPanel) + "Stats/伤害 Row/伤害 Value"),
            Velka::Helpers::NumberExtensions::ToUnitString(card.Damage()));
}

// The need of 6 at level 2 is met exactly, so all the copies are spent: the level goes from 2 to
// 3, the badge from "3" to "4", and the enhance button turns off again with 0 copies left.
TEST_F(CardViewsTest, EnhancingWithExactlyEnoughCopiesLevelsUpPlaysTheEffectAndStores) {
  CardsHandler& h = LoadLevel();
  Card& card = SetProgress(h, 7, 2, 6);
  CardPanel& panel = *CardPanel::GetInstance();
  panel.ShowPanel(&card, &h);
  panel.Enhance();
  EXPECT_EQ(card.Level(), 3);
  EXPECT_EQ(card.CardCount(), 0);
  EXPECT_TRUE(Find(std::string(kPanel) + "Upgrade FX")
                  .GetComponent<platform::ParticleEffect>()
                  ->isPlaying());
  EXPECT_FALSE(Interactable(std::string(kPanel) + "Enhance Button"));
  EXPECT_EQ(Text(std::string(kPanel) + "Art/Level Badge/Level"), "4");
  EXPECT_EQ(TileText(h, 7, "Level Badge/Level"), "4") << "the collection refreshed";
  // The progress is read back from the store under the collection's name plus "CardLevels", with
  // the card's id as the index. SaveUnit takes id, count, level, so (7, 0, 3) is no copies at
  // level 3; SetProgress takes level before count.
  Velka::Helpers::SerializedList<Card::SaveUnit> stored;
  stored.Load(h.cards->Name() + "CardLevels");
  ASSERT_GT(stored.Count(), 7);
  EXPECT_EQ(stored[7], Card::SaveUnit(7, 0, 3));
}

TEST_F(CardViewsTest, EnhancingWithTooFewCopiesOrAtTheLastLevelChangesNothing) {
  struct Case {
    int level, count;
  };
  // At the last level the copies can reach the table's last entry; the level still stays.
  for (const Case c : {Case{2, 5}, Case{14, 5000}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    CardsHandler& h = LoadLevel();
    Card& card = SetProgress(h, 7, c.level, c.count);
    CardPanel& panel = *CardPanel::GetInstance();
    panel.ShowPanel(&card, &h);
    // Enhance is called directly and not through its button, so the method itself has to refuse.
    // Five copies are one short of the 6 needed at level 2, and 5000 are more than the last entry
    // of 1000.
    panel.Enhance();
    EXPECT_EQ(card.Level(), c.level);
    EXPECT_EQ(card.CardCount(), c.count);
    scene().UnloadLevel();
    store.DeleteAll();
  }
}

TEST_F(CardViewsTest, EquippingIntoAFreeSlotThenIntoTheFullRow) {
  CardsHandler& h = LoadLevel();  // shown level 1: only the first slot is unlocked
  CardPanel& panel = *CardPanel::GetInstance();
  Card& first = SetProgress(h, 0, 0, 1);
  Card& second = SetProgress(h, 1, 0, 1);

  panel.ShowPanel(&first, &h);
  // Equip does not fill a slot by itself. It closes the panel and leaves a choice waiting, with
  // the grid hidden, until EquippedItemSlot names an unlocked slot.
  panel.Equip();
  EXPECT_FALSE(panel.IsActive());
  RunFrames(1);
  ASSERT_TRUE(CardsHandler::IsEquipping);
  EXPECT_TRUE(Shown("Screen/Equipping"));
  EXPECT_FALSE(Shown("Screen/Card Scroll/Card Grid"));
  h.EquippedItemSlot(1);  // still locked: the choice keeps waiting
  RunFrames(1);
  EXPECT_TRUE(CardsHandler::IsEquipping);
  EXPECT_FALSE(h.IsEquippedSlotFull(1));
  h.EquippedItemSlot(0);
  RunFrames(1);
  EXPECT_FALSE(CardsHandler::IsEquipping);
  EXPECT_EQ(h.equipSlots[0].GetCard(), &first);
  EXPECT_TRUE(TileShown(h, 0, "Equipped"));
  EXPECT_TRUE(Shown("Screen/Card Scroll/Card Grid"));
  EXPECT_FALSE(Shown("Screen/Equipping"));

  // Every unlocked slot is full: the chosen one gives up its card.
  panel.ShowPanel(&second, &h);
  // A full row does not turn the button off, because the new card may replace an equipped one.
  // Only having no unlocked slot does, as the next test shows.
  EXPECT_TRUE(Interactable(std::string(kPanel) + "Equip Button"));
  panel.Equip();
  RunFrames(1);
  h.EquippedItemSlot(0);
  RunFrames(1);
  // The replaced card must lose its equipped state along with the slot, or both tiles would show
  // the mark.
  EXPECT_EQ(h.equipSlots[0].GetCard(), &second);
  EXPECT_FALSE(first.IsEquipped);
  EXPECT_FALSE(TileShown(h, 0, "Equipped"));
  EXPECT_TRUE(TileShown(h, 1, "Equipped"));
}

TEST_F(CardViewsTest, WithEverySlotLockedTheEquipButtonIsOff) {
  CardsHandler& h = LoadLevel(1);
  // At shown level 1 an unlock stage of 2 keeps every slot locked. CheckUnlockedSlots applies the
  // changed stages and has to run before the panel decides whether its button is on.
  for (Velka::Cards::EquipSlot& slot : h.equipSlots) slot.unlockStage = 2;
  h.CheckUnlockedSlots();
  Card& card = SetProgress(h, 0, 0, 1);
  CardPanel::GetInstance()->ShowPanel(&card, &h);
  EXPECT_FALSE(Interactable(std::string(kPanel) + "Equip Button"));
}

TEST_F(CardViewsTest, UnequippingFromThePanelOpenedOnTheSlot) {
  CardsHandler& h = LoadLevel();
  Card& card = SetProgress(h, 4, 0, 1);
  h.equipSlots[0].EquipCard(&card, h, false, false);
  // The same call has two roles: with a choice waiting it equips into the slot, and otherwise it
  // opens the panel on the card the slot holds.
  h.EquippedItemSlot(0);  // no choice waits: the panel opens on the slot's card
  CardPanel& panel = *CardPanel::GetInstance();
  ASSERT_TRUE(panel.IsActive());
  ASSERT_EQ(panel.GetCard(), &card);
  EXPECT_TRUE(Shown(std::string(kPanel) + "Unequip Button"));
  panel.Unequip();
  EXPECT_FALSE(panel.IsActive());
  EXPECT_TRUE(h.equipSlots[0].IsEmpty());
  EXPECT_FALSE(card.IsEquipped);
  EXPECT_FALSE(TileShown(h, 4, "Equipped"));
  Velka::Helpers::SerializedList<int> stored;
  stored.Load(h.cards->Name() + "EquippedCards");
  ASSERT_GT(stored.Count(), 0);
  // An empty slot is stored as -1, since 0 is a real card id.
  EXPECT_EQ(stored[0], -1);
}

TEST_F(CardViewsTest, TheNewLevelPopupShowsItsEntryAndBothLevels) {
  LoadLevel();
  InfoPanel& info = *InfoPanel::GetInstance();
  // The first argument picks the entry in the infos list and the other two are the levels before
  // and after. They are printed as given, without the plus one that the tiles' badges add.
  info.ShowPanel(1, 2, 3);
  EXPECT_TRUE(Shown("Info Popup"));
  EXPECT_EQ(Text("Info Popup/Window/Label"), info.infos[1].label);
  EXPECT_EQ(Text("Info Popup/Window/Description"), info.infos[1].description);
  EXPECT_EQ(Text("Info Popup/Window/From"), "等级 2");
  EXPECT_EQ(Text("Info Popup/Window/To"), "等级 3");
  info.OnTutorialStarted();
  EXPECT_FALSE(Shown("Info Popup"));

  // Captured messages are dropped first, so the error found below can only come from the call with
  // the missing entry. That call must log and leave the popup hidden.
  platform::Log::ClearCaptured();
  info.ShowPanel(7, 1, 2);
  EXPECT_FALSE(Shown("Info Popup"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Error, "no entry 7"));
}

TEST_F(CardViewsTest, APackIsRevealedThroughBoughtTilesAndAPackLevelRiseShowsThePopup) {
  CardsHandler& h = LoadLevel();
  // The counter goes from 45 to 55 with this pack and so passes the need.
  h.boughtCardCounter = 45;  // need 50: ten more cards raise the pack level
  GiveCoins(h.buyPrice2);
  h.Purchase(1);
  platform::Transform& holder = Find("Bought Card Panel/Window/Cards").transform();
  EXPECT_TRUE(Shown("Bought Card Panel"));
  RunFrames(8);  // the panel opens; some tiles are out
  // Tiles come out over several frames. The bounds only ask that dealing has begun and not
  // finished, so they do not depend on the exact pace.
  const int early = holder.childCount();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 10);
  RunFrames(60);
  ASSERT_EQ(holder.childCount(), 10);
  for (int i = 0; i < 10; ++i) {
    auto& tile = *holder.GetChild(i)->object().GetComponent<CardBehaviour>();
    SCOPED_TRACE(i);
    EXPECT_EQ(tile.GetCard(), h.DrawnCards()[static_cast<size_t>(i)]);
    EXPECT_FALSE(tile.transform().Find("Lock")->object().activeSelf());
    // A revealed tile shows what was drawn and not the state of the collection, so the parts that
    // a grid tile uses for progress must all be off.
    EXPECT_FALSE(tile.transform().Find("Upgrade")->object().activeSelf());
    EXPECT_FALSE(tile.transform().Find("Level Badge")->object().activeSelf());
    EXPECT_FALSE(tile.transform().Find("Equipped")->object().activeSelf());
  }
  EXPECT_TRUE(Shown("Bought Card Panel/Window/Collect Button"));
  EXPECT_FALSE(Shown("Info Popup")) << "the popup waits for the panel to close";

  Find("Bought Card Panel/Window/Collect Button").GetComponent<platform::Button>()->Click();
  // The panel takes some frames to close, and only then may the held-back popup appear.
  RunFrames(30);
  EXPECT_FALSE(Shown("Bought Card Panel"));
  EXPECT_TRUE(Shown("Info Popup"));
  EXPECT_EQ(Text("Info Popup/Window/From"), "等级 1");
  EXPECT_EQ(Text("Info Popup/Window/To"), "等级 2");
  const Card* drawn = h.DrawnCards()[0];
  EXPECT_FALSE(TileShown(h, drawn->ID(), "Lock")) << "the list shows the new card as owned";

  // A second pack that does not raise the level leaves the popup's texts alone.
  Find("Info Popup/Window/OK Button").GetComponent<platform::Button>()->Click();
  EXPECT_FALSE(Shown("Info Popup"));
  GiveCoins(h.buyPrice1);
  // Offer 0 gives a single card, so exactly one tile in the holder proves that the first pack's
  // ten were removed.
  h.Purchase(0);
  RunFrames(20);
  EXPECT_EQ(holder.childCount(), 1) << "the last pack's tiles are gone";
  h.CloseBoughtCardPanel();
  // The same 30 frames were enough for the popup to appear after the first pack, so its absence
  // here means that it was not raised.
  RunFrames(30);
  EXPECT_FALSE(Shown("Info Popup"));
}

TEST_F(CardViewsTest, TheOffersShowTheirPricesAndCoverWhatCannotBePaid) {
  CardsHandler& h = LoadLevel();
  // The balance is exactly the first price, so this also checks that having just enough pays: 100
  // covers the first offer and falls short of the second at 900. A cover shows exactly when its
  // button is off.
  GiveCoins(h.buyPrice1);
  RunFrames(1);
  EXPECT_EQ(Text("Screen/Offer 1/Price"), "100");
  EXPECT_EQ(Text("Screen/Offer 2/Price"), "900");
  EXPECT_TRUE(Interactable("Screen/Offer 1"));
  EXPECT_FALSE(Interactable("Screen/Offer 2"));
  EXPECT_FALSE(Shown("Screen/Offer 1 Cover"));
  EXPECT_TRUE(Shown("Screen/Offer 2 Cover"));
}

TEST_F(CardViewsTest, MovingAPurchasedCardsTileToTheTop) {
  CardsHandler& h = LoadLevel();
  h.OnCardPurchased(9);
  // Addresses are compared, so the existing tile must be moved, not copied. Tile still looks it up
  // by id afterwards, so the spawned list has to keep catalogue order while the grid's children
  // change theirs.
  EXPECT_EQ(Find("Screen/Card Scroll/Card Grid").transform().GetChild(0), &Tile(h, 9).transform());
}

}  // namespace
}  // namespace card_views_tests
