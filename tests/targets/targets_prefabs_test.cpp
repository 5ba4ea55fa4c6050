// The authored target prefabs: each loads with its parts wired, and the regenerating block sheds
// a piece and pays coins at each threshold and on death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/rigidbody.h"
#include "progression/currencies/currencies_handler.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

class TargetPrefabsTest : public TargetsTest {};

TEST_F(TargetPrefabsTest, EachPrefabLoadsWithItsTargetsWired) {
  const struct {
    const char* prefab;
    size_t blocks;
    size_t gates;
  } cases[] = {
      {"block_small", 1, 0},  {"block_large", 1, 0},  {"block_regenerating", 1, 0},
      {"stat_gate", 0, 1},    {"gate_row_two", 0, 2}, {"gate_row_three", 0, 3},
      {"gate_guarded", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab);
    // The lookups below search the whole level, so the previous prefab has to go first or its
    // blocks and gates would be counted again.
    scene().UnloadLevel();
    Load(std::string(R"({"prefab": ")") + c.prefab + R"(", "id": "p"})");
    std::vector<BlockBehaviour*> blocks;
    std::vector<DoorBehaviour*> gates;
    scene().FindObjectsOfType(blocks, true);
    scene().FindObjectsOfType(gates, true);
    ASSERT_EQ(blocks.size(), c.blocks);
    ASSERT_EQ(gates.size(), c.gates);
    for (BlockBehaviour* b : blocks) {
      EXPECT_TRUE(b->HitPos() && b->Collider() && b->hpSlider);
      EXPECT_FLOAT_EQ(b->hp(), b->maxHP);
    }
    for (DoorBehaviour* g : gates) {
      EXPECT_TRUE(g->HitPos() && g->Collider() && g->doorCollider && g->hitFX && g->mesh());
      // Each gate in a row lists the others: the three gates of gate_row_three hold two neighbours
      // each, while a lone gate holds none.
      EXPECT_EQ(g->neighbourDoors.size(), c.gates == 1 ? 0u : c.gates - 1);
      for (const auto& n : g->neighbourDoors) EXPECT_NE(n.get(), g);
    }
  }
}

TEST_F(TargetPrefabsTest, TheRegeneratingBlockShedsAPieceAndPaysAtEachThreshold) {
  auto roots = Load(std::string(kCurrencies) + R"(, {"prefab": "block_regenerating", "id": "b"})");
  BlockBehaviour& b = Only<BlockBehaviour>();
  auto& money = Only<CurrenciesHandler>();
  // Counts only direct children that carry a Rigidbody, so a unit stops counting once it is no
  // longer parented to the block.
  const auto attached = [&] {
    int n = 0;
    for (int i = 0; i < b.transform().childCount(); ++i) {
      if (b.transform().GetChild(i)->object().GetComponent<platform::Rigidbody>()) ++n;
    }
    return n;
  };
  ASSERT_EQ(attached(), 4);
  b.TakeDamage(20, {});  // 40 of 60: below 0.75 only
  EXPECT_EQ(attached(), 3);
  EXPECT_FALSE(b.IsDead());
  // The first hit left 40 of 60, about 0.67, so 50 more passes the remaining thresholds and zero
  // in one call. The three units still attached must all go at once.
  b.TakeDamage(50, {});  // every other unit, then death
  EXPECT_TRUE(b.IsDead());
  EXPECT_EQ(attached(), 0);
  EXPECT_EQ(b.transform().Find("Dust"), nullptr) << "the dust left with its effect";
  // Waits for the coin flights to end before the total is read, with a cap of 300 frames so a
  // stuck flight fails the check instead of hanging.
  for (int i = 0; i < 300 && money.flightsInAir() > 0; ++i) RunFrames(1);
  // Three threshold payments of 3 and 10 for the death make 19, so thresholds skipped by one large
  // hit still pay separately.
  EXPECT_EQ(money.GetAmount(CurrencyTypes::Coins), 3 + 3 + 3 + 10);
}

}  // namespace
}  // namespace target_tests
