// CardDB: lookups by id, replacing a card, the load-time checks, and the game's own catalogue.
#include "progression/cards/card_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cards_fixture.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"
#include "platform/render/sprite_atlas.h"
#include "support/engine_fixture.h"

namespace {

using Velka::Cards::Card;
using Velka::Cards::CardDB;

// Checks the card catalogue in two settings: a ten-card fixture that the tests change or spoil,
// and the game's own catalogue loaded as a data asset. Ids and indexes must agree throughout, so a
// replaced card takes the id of its slot, and lookups or replacements outside 0 to 9 give null or
// do nothing. Validation must throw an error that names the offending field, while the game's data
// is compared with the names the sprite atlas can draw.
TEST(CardDBTest, LookupsStayInsideTheCatalogue) {
  auto db = cards_tests::TestCatalogue();
  EXPECT_EQ(db->CardCount(), 10);
  EXPECT_EQ(db->GetCard(-1), nullptr);
  EXPECT_EQ(db->GetCard(db->CardCount()), nullptr);
  ASSERT_NE(db->GetCard(9), nullptr);
  EXPECT_EQ(db->GetCard(9)->ID(), 9) << "ids follow the index";

  Card replacement("Hook", "", CardRarity::Legendary, CardStatType::damage, {50}, {}, {}, 0, 0,
                   platform::SpriteRef{});
  db->SetCard(9, replacement);
  EXPECT_EQ(db->GetCard(9)->Name(), "Hook");
  EXPECT_EQ(db->GetCard(9)->ID(), 9);
  db->SetCard(10, replacement);  // out of range: nothing
  db->SetCard(-1, replacement);
  EXPECT_EQ(db->CardCount(), 10);
}

TEST(CardDBTest, ACatalogueThatBreaksTheDrawOrderOrTheKeysIsRefused) {
  const struct {
    const char* what;
    void (*spoil)(CardDB&);
    const char* pointer;
  } cases[] = {
      {"a rarer card first",
       [](CardDB& db) {
         // After the copy the id is put back to 0, so the id check has nothing to object to and
         // the rarity order is what fails. Card 0 is now as rare as the last card, and the error
         // lands on card 1, which is less rare than the card before it.
         db.cards[0] = db.cards[9];
         db.cards[0].SetID(0);
       },
       "/cards/1/_rarity"},
      {"an id off its index", [](CardDB& db) { db.cards[3].SetID(5); }, "/cards/3/_id"},
      {"no name", [](CardDB& db) { db._name.clear(); }, "/_name"},
  };
  for (const auto& k : cases) {
    // Each case spoils its own fresh catalogue, so one fault cannot hide another.
    auto db = cards_tests::TestCatalogue();
    k.spoil(*db);
    try {
      db->Validate("cards.json");
      ADD_FAILURE() << k.what << " was accepted";
    } catch (const platform::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(k.pointer), std::string::npos)
          << k.what << ": " << e.what();
    }
  }
}

class GameCatalogueTest : public testing_support::EngineFixture {};

TEST_F(GameCatalogueTest, EveryRarityInOrderWithNamesValuesAndEmblems) {
  const auto& drawn = platform::SpriteAtlas::Names();
  // A set, since the loop below looks up one name per card.
  const std::set<std::string> atlas(drawn.begin(), drawn.end());
  CardDB& db = engine->dataAssets().Get<CardDB>("cards");

  EXPECT_FALSE(db.Name().empty());
  ASSERT_GE(db.CardCount(), 24);
  std::set<CardRarity> rarities;
  for (int i = 0; i < db.CardCount(); ++i) {
    const Card& c = *db.GetCard(i);
    // Repeats collapse in the set, so a size of 5 at the end means five different rarities
    // occurred.
    rarities.insert(c.Rarity());
    EXPECT_EQ(c.ID(), i);
    EXPECT_FALSE(c.Name().empty()) << i;
    EXPECT_FALSE(c.Description().empty()) << i;
    EXPECT_EQ(c.Icon().name, "card_art_" + std::to_string(i));
    EXPECT_TRUE(atlas.count(c.Icon().name)) << c.Icon().name << " is not drawn";
    // Zero is the value with no flag set; such a card would have no stat to show.
    EXPECT_NE(static_cast<int>(c.StatType()), 0) << i << " shows no stat";
    // A shown kind with a value has one.
    if (HasFlags(c.StatType(), CardStatType::damage)) {
      EXPECT_GT(c.Damage(), 0.0f) << i;
    }
    if (HasFlags(c.StatType(), CardStatType::defence)) {
      EXPECT_GT(c.Defence(), 0.0f) << i;
    }
    if (HasFlags(c.StatType(), CardStatType::effect)) {
      EXPECT_GT(c.Effect(), 0.0f) << i;
    }
    if (HasFlags(c.StatType(), CardStatType::duration)) {
      EXPECT_GT(c.Duration(), 0.0f) << i;
    }
    if (HasFlags(c.StatType(), CardStatType::coolDown)) {
      EXPECT_GT(c.CoolDown(), 0.0f) << i;
    }
  }
  EXPECT_EQ(rarities.size(), 5u) << "all five rarities";
  EXPECT_EQ(db.GetCard(db.CardCount() - 1)->Rarity(), CardRarity::Legendary);
  for (const char* frame : {"card_frame_Common", "card_frame_Uncommon", "card_frame_Rare",
                            "card_frame_Epic", "card_frame_Legendary"}) {
    EXPECT_TRUE(atlas.count(frame)) << frame;
  }
}

}  // namespace
