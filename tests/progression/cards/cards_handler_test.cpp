// CardsHandler: start-up from a fresh store, draws around the pack level's position, the
// purchase that stores coins and cards in one step and the reveal that only shows them, pack
// levels, equip slots and the equip choice, and the stored collection read back (or found
// unreadable).
#include "progression/cards/cards_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards_fixture.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "progression/stored_state/serialized_list.h"

namespace cards_tests {
namespace {

using platform::Log;
using Velka::Cards::EquipSlot;

// These must equal the keys the handler reads and writes. Both start with "Test", the name
// TestCatalogue gives the database by default.
const std::string kLevels = "TestCardLevels";
const std::string kEquipped = "TestEquippedCards";

// Stores the catalogue's progress as a collection would, ahead of a level.
void StoreProgress(const CardDB& db) {
  // Adds one unit per card in catalogue order. Changing the cards in memory is not enough for a
  // test that wants owned cards, since the level's start-up takes the collection from the store.
  Velka::Helpers::SerializedList<Card::SaveUnit> levels;
  for (const Card& c : db.cards) levels.Add(c.GetSaveUnit());
  levels.Save(kLevels);
}

// What the store holds at one moment, kept apart from the handler and the catalogue so that a test
// can compare saved data with the state in memory.
struct Stored {
  std::vector<Card::SaveUnit> levels;
  int counter = 0;
  int packLevel = 0;
  std::vector<int> equipped;
};

// Reads through fresh lists and the save manager, without asking the handler, so the result shows
// what a later level would find.
Stored ReadStore() {
  Stored s;
  Velka::Helpers::SerializedList<Card::SaveUnit> levels;
  levels.Load(kLevels);
  s.levels = levels.list;
  const auto c = SaveLoadManager::GetCardCounter("TestBoughtCards");
  s.counter = c.count;
  s.packLevel = c.level;
  Velka::Helpers::SerializedList<int> equipped;
  equipped.Load(kEquipped);
  s.equipped = equipped.list;
  return s;
}

// Sums the copies over all stored cards. Draws are random, so tests check this total and not which
// cards came out.
int StoredCopies(const Stored& s) {
  int n = 0;
  for (const auto& u : s.levels) n += u.count;
  return n;
}

TEST_F(CardsTest, AFreshStoreStartsWithNothingOwnedAndWritesNothing) {
  CardsHandler& h = LoadLevel();
  for (const Card& c : catalogue->cards) EXPECT_TRUE(c.IsLocked()) << c.Name();
  EXPECT_EQ(h.boughtCardLevel, 0);
  EXPECT_EQ(h.boughtCardCounter, 0);
  // The shown level is one above the stored one: pack level 0 reads as 1.
  EXPECT_EQ(Text("LevelText"), "等级 1");
  EXPECT_EQ(Text("CounterText"), "0/50");
  EXPECT_EQ(Get<platform::Slider>("CounterSlider").value(), 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(h.IsEquippedSlotFull(i));
    EXPECT_EQ(h.equipSlots[static_cast<size_t>(i)].CardID(), -1);
  }
  EXPECT_TRUE(h.IsThereSpace());
  EXPECT_FALSE(h.IsRemindable()) << "nothing owned to equip";
  EXPECT_FALSE(store.HasKey(kLevels)) << "start-up stores nothing";
  EXPECT_FALSE(store.HasKey(kEquipped));
  EXPECT_TRUE(Log::Captured().empty());
}

// The expected indexes fit maxPosition × level / 11 × 10 cards, rounded down. With 1.0 and level 5
// that is 4.54, so index 4; with 0.8 and level 11 it is 8. Level 30 counts as 11, and 1.0 at level
// 11 gives 10, which is held at the last index, 9.
TEST_F(CardsTest, DrawsCentreOnThePackLevelsPosition) {
  // Ten cards, eleven pack levels: level 11 is the top.
  const struct {
    float maxPosition;
    int packLevel;
    int index;
  } cases[] = {
      {0.8f, 0, 0}, {0.8f, 11, 8}, {0.8f, 30, 8},  // past the top: still the top's position
      {1.0f, 5, 4}, {1.0f, 11, 9},                 // the last rarity row at the very end
  };
  for (const auto& k : cases) {
    SCOPED_TRACE("max " + std::to_string(k.maxPosition) + " level " + std::to_string(k.packLevel));
    // Stored before the level loads, because the handler picks up its pack level at start-up.
    SaveLoadManager::SetCardCounter("TestBoughtCards", 0, k.packLevel);
    CardsHandler& h =
        LoadLevel(R"("maxBoughtCardPosition": )" + std::to_string(k.maxPosition) + ",");
    // No randomRange is passed here, so repeated draws must all land on the same index. Twenty
    // draws would show up a spread.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(h.GetRandomCardIndex(), k.index);
    scene().UnloadLevel();
    RunFrames(1);
  }
}

// At pack level 11 the position is the full 0.6. A range of 0.1 either way gives 0.5 to 0.7, which
// over ten cards means indexes 5 to 7.
TEST_F(CardsTest, ASpreadNeverReachesPastThePositionPlusTheRange) {
  SaveLoadManager::SetCardCounter("TestBoughtCards", 0, 11);
  CardsHandler& h = LoadLevel(R"("maxBoughtCardPosition": 0.6, "randomRange": 0.1,)");
  // Both start outside the catalogue's indexes, so the first draw replaces them.
  int low = 10, high = -1;
  for (int i = 0; i < 400; ++i) {
    const int index = h.GetRandomCardIndex();
    low = std::min(low, index);
    high = std::max(high, index);
  }
  EXPECT_EQ(low, 5);
  // Index 7 needs a draw at the very top of the range, so the highest index seen may be 6 or 7,
  // and both pass.
  EXPECT_GE(high, 6);
  EXPECT_LE(high, 7) << "0.6 + 0.1 of ten cards";
}

TEST_F(CardsTest, APurchaseStoresCoinsAndCardsAtOnceAndTheRevealOnlyShowsThem) {
  SaveLoadManager::SetCurrency("Coins", 250);
  // Five short of the 50 that the first pack level needs. The ten cards bought below bring the
  // count to 55, which raises the level to 1 and leaves 5.
  SaveLoadManager::SetCardCounter("TestBoughtCards", 45, 0);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 10, "buyPrice1": 200, "buyPrice2": 1000,)");
  ASSERT_EQ(Text("CounterText"), "45/50");
  EXPECT_TRUE(Get<platform::Button>("Buy1").interactable());
  EXPECT_FALSE(Find("Cover1")->activeSelf());
  EXPECT_FALSE(Get<platform::Button>("Buy2").interactable());
  EXPECT_TRUE(Find("Cover2")->activeSelf());

  auto& fx = Get<platform::ParticleEffect>("LevelUpFx");
  std::vector<std::string> counters;
  int firstFx = -1, raised = 0;
  // Runs as each card is revealed and records the panel's text at that moment. firstFx keeps the
  // zero-based index of the first card at which the effect is already playing; -1 means not seen
  // yet.
  h.OnCardRevealed.push_back([&] {
    counters.push_back(Text("PanelText"));
    if (firstFx < 0 && fx.isPlaying()) firstFx = h.RevealedCount() - 1;
  });
  h.OnPackLevelRaised.push_back([&] { ++raised; });

  // Purchase takes a zero-based offer, so 0 is the one set by buyAmount1 and buyPrice1.
  h.Purchase(0);
  // Already stored when Purchase returns: the coins and the cards with counter and level.
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 50);
  Stored s = ReadStore();
  EXPECT_EQ(StoredCopies(s), 10);
  EXPECT_EQ(s.counter, 5);
  EXPECT_EQ(s.packLevel, 1);
  ASSERT_EQ(h.DrawnCards().size(), 10u);
  EXPECT_TRUE(Find("BoughtPanel")->activeSelf());
  // The close button stays hidden until the reveal has shown the last card.
  EXPECT_FALSE(Find("Close")->activeSelf());
  EXPECT_EQ(Text("PanelLevel"), "等级 1") << "the panel starts from the collection's labels";

  RunReveal();
  // The panel counts on past 50 and does not roll over, although the store already holds 5 at
  // level 1. The fifth card reads "50 / 50" and the effect is first seen with the sixth, at index
  // 5.
  const std::vector<std::string> expected{"46 / 50", "47 / 50", "48 / 50", "49 / 50", "50 / 50",
                                          "51 / 50", "52 / 50", "53 / 50", "54 / 50", "55 / 50"};
  EXPECT_EQ(counters, expected);
  EXPECT_EQ(firstFx, 5) << "the effect starts once the slider is full";
  EXPECT_TRUE(Find("Close")->activeSelf());
  EXPECT_EQ(Find("OldTile"), nullptr) << "an earlier pack's tiles are cleared";
  EXPECT_EQ(raised, 0) << "the level-up news waits for the panel to close";
  // The collection's label still shows the old level while the store already has the new one. It
  // changes only after the panel closes.
  EXPECT_EQ(Text("LevelText"), "等级 1");

  CloseAndFinish(h);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Text("LevelText"), "等级 2");
  // The 5 left over now count towards the second level, which needs 100.
  EXPECT_EQ(Text("CounterText"), "5/100");
  EXPECT_FALSE(Find("BoughtPanel")->activeSelf());
  EXPECT_FALSE(Get<platform::Button>("Buy1").interactable()) << "50 left, 200 needed";
}

// Starting from 0, 120 cards pay the 50 for the first level and leave 70. The next level needs
// 100, so the counter stays at 70.
TEST_F(CardsTest, ABigPackRaisesThePackLevelOnce) {
  SaveLoadManager::SetCurrency("Coins", 1000);
  CardsHandler& h = LoadLevel(R"("buyAmount2": 120, "buyPrice2": 500,)");
  h.Purchase(1);
  EXPECT_EQ(h.boughtCardLevel, 1);
  EXPECT_EQ(h.boughtCardCounter, 70);
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 500);
  int copies = 0;
  for (const Card& c : catalogue->cards) copies += c.CardCount();
  EXPECT_EQ(copies, 120);
}

// Level 11 has no next target, so the counter text is empty and the slider stands full. The stored
// count of 3 is not shown, and buying four cards must leave the panel the same.
TEST_F(CardsTest, AtTheTopPackLevelNothingAnimates) {
  SaveLoadManager::SetCurrency("Coins", 100);
  SaveLoadManager::SetCardCounter("TestBoughtCards", 3, 11);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 4, "buyPrice1": 10,)");
  EXPECT_EQ(Text("LevelText"), "Level MAX");
  EXPECT_EQ(Text("CounterText"), "");
  EXPECT_EQ(Get<platform::Slider>("CounterSlider").value(), 1.0f);
  h.Purchase(0);
  RunReveal();
  EXPECT_EQ(Text("PanelText"), "") << "copied from the collection, never counted";
  EXPECT_EQ(Get<platform::Slider>("PanelSlider").value(), 1.0f);
  EXPECT_FALSE(Get<platform::ParticleEffect>("LevelUpFx").isPlaying());
}

TEST_F(CardsTest, APurchaseThatCannotBePaidChangesNothing) {
  SaveLoadManager::SetCurrency("Coins", 99);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 10, "buyPrice1": 100,)");
  EXPECT_FALSE(Get<platform::Button>("Buy1").interactable());
  EXPECT_TRUE(Find("Cover1")->activeSelf());
  // Called directly, past the disabled button, so the handler's own check of the price is what
  // gets tested. The balance is one coin short.
  h.Purchase(0);
  // Gives a wrongly started reveal a few frames in which to show itself.
  RunFrames(5);
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 99);
  EXPECT_FALSE(store.HasKey(kLevels));
  EXPECT_EQ(h.boughtCardCounter, 0);
  EXPECT_TRUE(h.DrawnCards().empty());
  EXPECT_FALSE(Find("BoughtPanel")->activeSelf());
  for (const Card& c : catalogue->cards) EXPECT_TRUE(c.IsLocked());
}

// Purchase stores everything before the reveal begins, so the six cards and the price of 40 must
// survive a level that goes away halfway through.
TEST_F(CardsTest, LeavingTheLevelDuringTheRevealLosesNothing) {
  SaveLoadManager::SetCurrency("Coins", 100);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 6, "buyPrice1": 40,)");
  h.Purchase(0);
  RunFrames(3);  // the reveal is under way
  // Guards the test's premise: if the reveal had already finished in three frames, the rest would
  // prove nothing.
  ASSERT_LT(h.RevealedCount(), 6);
  scene().UnloadLevel();
  RunFrames(1);
  for (Card& c : catalogue->cards) c.Load(std::nullopt);  // forget what memory holds

  CardsHandler& again = LoadLevel();
  int copies = 0;
  for (const Card& c : catalogue->cards) copies += c.CardCount();
  EXPECT_EQ(copies, 6);
  EXPECT_EQ(again.boughtCardCounter, 6);
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 60);
}

// The unlock level itself counts as unlocked: with a slot that needs 3, shown level 2 is locked
// and 3 is open.
TEST_F(CardsTest, SlotsUnlockAtTheShownLevelNumber) {
  const struct {
    int fakeLevel;
    bool locked;
  } cases[] = {{1, true}, {2, true}, {3, false}, {9, false}};
  for (const auto& k : cases) {
    // Written before the load, so the slots meet this level when they start.
    store.SetInt("fakeLevel", k.fakeLevel);
    CardsHandler& h = LoadLevel();
    const auto& slot = h.equipSlots[2];  // unlock level 3
    EXPECT_EQ(slot.IsLocked(), k.locked) << "shown level " << k.fakeLevel;
    EXPECT_EQ(slot.lockCover->activeSelf(), k.locked);
    // The text is set whether or not the slot is locked; only the cover's active state tells the
    // two apart.
    EXPECT_EQ(slot.lockedText->text(), "Unlocks at 3");
    EXPECT_FALSE(h.equipSlots[0].IsLocked());
    scene().UnloadLevel();
    RunFrames(1);
  }
}

TEST_F(CardsTest, TheEquipChoiceSkipsALockedSlotAndFillsTheChosenOne) {
  // Cards 4 and 6 are uncommon and rare, so a swap between them must also change the slot's
  // background from bgs[1] to bgs[2].
  catalogue->cards[4].AddCard(1);
  catalogue->cards[6].AddCard(2);
  StoreProgress(*catalogue);
  CardsHandler& h = LoadLevel();
  EXPECT_TRUE(h.IsRemindable());

  Card* uncommon = h.GetCard(4);
  h.EquipItem(uncommon);
  EXPECT_TRUE(CardsHandler::IsEquipping);
  EXPECT_FALSE(Find("CardList")->activeSelf());
  EXPECT_TRUE(Find("Equipping")->activeSelf());
  EXPECT_EQ(Get<platform::Image>("Image").sprite(), uncommon->Icon());

  h.EquippedItemSlot(2);  // locked at shown level 1
  // The choice is settled over the following frames and not inside the tap, so each tap here is
  // followed by two frames before the result is checked.
  RunFrames(2);
  EXPECT_TRUE(CardsHandler::IsEquipping) << "a locked slot does not take the card";
  // Works without a new EquipItem call, because the tap on the locked slot left the choice
  // waiting.
  h.EquippedItemSlot(0);
  RunFrames(2);
  EXPECT_FALSE(CardsHandler::IsEquipping);
  EquipSlot& slot = h.equipSlots[0];
  EXPECT_EQ(slot.GetCard(), uncommon);
  EXPECT_TRUE(uncommon->IsEquipped);
  EXPECT_EQ(slot.icon->color().a, 1.0f);
  EXPECT_TRUE(slot.bgs[1]->activeSelf());
  // The parent is the slot's LevelHolder, which is shown and hidden as a whole with the card.
  EXPECT_TRUE(slot.levelText->transform().parent()->object().activeSelf());
  EXPECT_EQ(slot.levelText->text(), "等级 1");
  EXPECT_TRUE(Find("CardList")->activeSelf());
  EXPECT_FALSE(Find("Equipping")->activeSelf());
  // One entry per slot in slot order: the card's id, or -1 for an empty slot.
  EXPECT_EQ(store.GetString(kEquipped), R"({"list":[4,-1,-1]})");

  // Into the full slot: the card there goes out first.
  Card* rare = h.GetCard(6);
  h.EquipItem(rare);
  h.EquippedItemSlot(0);
  RunFrames(2);
  EXPECT_EQ(slot.GetCard(), rare);
  EXPECT_FALSE(uncommon->IsEquipped);
  EXPECT_TRUE(rare->IsEquipped);
  EXPECT_FALSE(slot.bgs[1]->activeSelf());
  EXPECT_TRUE(slot.bgs[2]->activeSelf());
  EXPECT_EQ(h.GetEquippedCards(), (std::vector<Card*>{rare, nullptr, nullptr}));
  EXPECT_EQ(store.GetString(kEquipped), R"({"list":[6,-1,-1]})");

  h.UnquipItem(uncommon);  // not in a slot: nothing
  EXPECT_EQ(slot.GetCard(), rare);
  h.UnquipItem(rare);
  EXPECT_TRUE(slot.IsEmpty());
  EXPECT_FALSE(rare->IsEquipped);
  // An empty slot hides its icon through zero alpha.
  EXPECT_EQ(slot.icon->color().a, 0.0f);
  EXPECT_FALSE(slot.bgs[2]->activeSelf());
  EXPECT_FALSE(slot.levelText->transform().parent()->object().activeSelf());
  EXPECT_EQ(store.GetString(kEquipped), R"({"list":[-1,-1,-1]})");
}

// Ending the choice must bring the card list back and leave the slots and the card's own flag
// untouched.
TEST_F(CardsTest, AnInterruptedChoiceEquipsNothing) {
  catalogue->cards[1].AddCard(1);
  StoreProgress(*catalogue);
  CardsHandler& h = LoadLevel();
  h.EquipItem(h.GetCard(1));
  h.InterruptEquipping();
  RunFrames(2);
  EXPECT_FALSE(CardsHandler::IsEquipping);
  for (const EquipSlot& slot : h.equipSlots) EXPECT_TRUE(slot.IsEmpty());
  EXPECT_TRUE(Find("CardList")->activeSelf());
  EXPECT_FALSE(h.GetCard(1)->IsEquipped);

  // Without a choice waiting, a tap on a filled slot asks for the card panel.
  int asked = 0;
  h.OnCardPanelRequested.push_back([&] { ++asked; });
  h.EquippedItemSlot(0);
  EXPECT_EQ(asked, 0) << "an empty slot opens nothing";
  h.EquipItem(h.GetCard(1));
  h.EquippedItemSlot(1);
  RunFrames(2);
  // The earlier tap on this slot answered the waiting choice and filled it. This one finds a
  // filled slot and no choice, so it alone raises the request and asked ends at 1.
  h.EquippedItemSlot(1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(h.PanelCard(), h.GetCard(1));
}

// Two things live longer than a level: the static IsEquipping and the IsEquipped flags on the
// catalogue's cards. The test leaves both set when the level goes.
TEST_F(CardsTest, TheNextLevelInheritsNoEquipState) {
  catalogue->cards[2].AddCard(1);
  StoreProgress(*catalogue);
  CardsHandler& h = LoadLevel();
  h.EquipItem(h.GetCard(2));
  h.EquippedItemSlot(0);
  RunFrames(2);
  ASSERT_TRUE(catalogue->cards[2].IsEquipped);
  h.EquipItem(h.GetCard(2));  // a choice still waiting when the level goes
  ASSERT_TRUE(CardsHandler::IsEquipping);
  // Empties the stored slots, so if the flag were still set after the next load it could only be
  // left over from the old level.
  store.SetString(kEquipped, R"({"list":[-1,-1,-1]})");

  scene().UnloadLevel();
  RunFrames(1);
  EXPECT_FALSE(CardsHandler::IsEquipping) << "the card panel would never open again";
  LoadLevel();
  EXPECT_FALSE(catalogue->cards[2].IsEquipped) << "the catalogue outlives the level's slots";
}

TEST_F(CardsTest, TheStoredCollectionReadsBackExactly) {
  SaveLoadManager::SetCurrency("Coins", 1000);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 30, "buyPrice1": 10,)");
  h.Purchase(0);
  RunReveal();
  CloseAndFinish(h);
  Card* owned = nullptr;
  for (Card& c : catalogue->cards) {
    // Takes the first card with two copies or more. Thirty draws over ten cards always leave at
    // least one such card.
    if (c.CardCount() >= 2 && !owned) owned = &c;
  }
  ASSERT_NE(owned, nullptr);
  owned->LevelUp();
  // LevelUp acts on the card alone. The handler has to be told, because the stored units are
  // compared with memory further down.
  h.RaiseCardChanged();
  h.EquipItem(owned);
  h.EquippedItemSlot(1);
  RunFrames(2);

  std::vector<Card::SaveUnit> before;
  for (const Card& c : catalogue->cards) before.push_back(c.GetSaveUnit());
  const Stored stored = ReadStore();
  EXPECT_EQ(stored.levels, before);
  EXPECT_EQ(stored.equipped, (std::vector<int>{-1, owned->ID(), -1}));
  const std::string levelsText = store.GetString(kLevels);

  scene().UnloadLevel();
  RunFrames(1);
  // Resets the cards in memory, so that equal units after the second load can only have come from
  // the store.
  for (Card& c : catalogue->cards) c.Load(std::nullopt);
  CardsHandler& again = LoadLevel();
  std::vector<Card::SaveUnit> after;
  for (const Card& c : catalogue->cards) after.push_back(c.GetSaveUnit());
  EXPECT_EQ(after, before);
  EXPECT_EQ(again.boughtCardCounter, stored.counter);
  EXPECT_EQ(again.boughtCardLevel, stored.packLevel);
  EXPECT_EQ(again.equipSlots[1].GetCard(), owned);
  EXPECT_TRUE(owned->IsEquipped);
  // Compares the raw text as well: reading the collection back must leave the saved text as it
  // was.
  EXPECT_EQ(store.GetString(kLevels), levelsText);
}

// Five entries for three slots: -1 is an empty slot, 42 has no card, 3 goes into the third slot,
// and 7 and 8 have no slot to go to. Only the 42 is worth a warning, hence the single log entry.
TEST_F(CardsTest, UnusableSlotEntriesLeaveTheirSlotsEmpty) {
  store.SetString(kEquipped, R"({"list":[-1,42,3,7,8]})");  // 42 is past the catalogue
  CardsHandler& h = LoadLevel();
  EXPECT_TRUE(h.equipSlots[0].IsEmpty());
  EXPECT_TRUE(h.equipSlots[1].IsEmpty());
  // Slots lock after the equipment is restored: a locked slot keeps its stored card.
  EXPECT_TRUE(h.equipSlots[2].IsLocked());
  EXPECT_EQ(h.equipSlots[2].CardID(), 3);
  EXPECT_TRUE(h.GetCard(3)->IsEquipped);
  EXPECT_FALSE(h.GetCard(7)->IsEquipped) << "entries past the slot row are ignored";
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, std::string(kEquipped) + "[1]"))
      << "the id past the catalogue is named";
}

TEST_F(CardsTest, AStoredListThatDoesNotParseReadsEmptyAndStaysUntilThePurchase) {
  // Cut off in the middle of the first unit, so the list cannot be parsed.
  const std::string broken = R"({"list":[{"id":0,"count":3)";
  store.SetString(kLevels, broken);
  SaveLoadManager::SetCurrency("Coins", 100);
  CardsHandler& h = LoadLevel(R"("buyAmount1": 2, "buyPrice1": 10,)");
  for (const Card& c : catalogue->cards) EXPECT_TRUE(c.IsLocked());
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find(kLevels), std::string::npos);
  EXPECT_EQ(Log::Captured()[0].level, Log::Level::Warning);

  // Neither passing frames nor a refresh of the labels may write the collection, or the unreadable
  // text would be replaced by an empty list.
  RunFrames(10);
  h.UpdateUI();
  EXPECT_EQ(store.GetString(kLevels), broken) << "kept for as long as nothing is bought";

  h.Purchase(0);
  // The purchase writes a new list over the broken text, holding just the two cards bought.
  EXPECT_EQ(StoredCopies(ReadStore()), 2);
}

}  // namespace
}  // namespace cards_tests
