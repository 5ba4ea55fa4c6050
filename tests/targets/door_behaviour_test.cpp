// DoorBehaviour: the sign decides text and look, the step text and colour, punches that step the
// value and push the gate, passing a gate closes its row, a blocked gate until its guard falls,
// and the texture tiling that follows the character's distance.
#include "targets/door_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/routine_scheduler.h"
#include "platform/services/log.h"
#include "progression/stats/stats_handler.h"
#include "targets/block_behaviour.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

using platform::Log;

constexpr const char* kStats =
    R"({"id": "stats", "name": "Stats",
        "components": [{"type": "StatsHandler", "fields": {"statsDB": "stats"}}]})";

/// One gate at `z` with DoorBehaviour overrides `fields`.
std::string Gate(const std::string& id, float z, const std::string& fields) {
  // `fields` stands alone in its braces, so unlike the block's it may be empty, which keeps the
  // prefab's own values.
  return R"({"prefab": "stat_gate", "id": ")" + id + R"(", "name": ")" + id +
         R"(", "position": [0, 0, )" + std::to_string(z) + R"(],
             "overrides": {"@DoorBehaviour": {)" +
         fields + "}}}";
}

class DoorTest : public TargetsTest {
 protected:
  /// The level's gates and blocks in load order.
  void LoadLevel(const std::string& objects) {
    Load(std::string(kStats) + "," + kCharacter + "," + objects);
    // After a reload the old pointers refer to destroyed gates, so the list is emptied before it
    // is filled. The `true` takes in inactive gates as well.
    gates.clear();
    scene().FindObjectsOfType(gates, true);
  }
  DoorBehaviour& LoadGate(const std::string& fields) {
    LoadLevel(Gate("gate", 50, fields));
    return *gates.at(0);
  }
  static std::string ShownLook(const DoorBehaviour& d) {
    // Joins the names of all active looks, so two at once give "PositiveNegative" and none gives
    // an empty string. Either fails a comparison with a single name.
    std::string shown;
    for (const char* name : {"Positive", "Negative", "Disabled"}) {
      if (d.transform().Find(name)->object().activeSelf()) shown += name;
    }
    return shown;
  }
  static std::string Text(const DoorBehaviour& d) { return d.amountText->text(); }
  float Temp(StatTypes t) { return Only<Velka::Stats::StatsHandler>().GetTempEffect(t); }

  std::vector<DoorBehaviour*> gates;
};

TEST_F(DoorTest, TheAmountsSignDecidesTextAndLookAndTheStepItsOwnText) {
  const platform::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  const struct {
    const char* fields;
    const char* amount;
    const char* offset;
    platform::Color offsetColour;
    const char* look;
  } cases[] = {
      {R"("value": 5, "upgradeStep": 1)", "+5", "+1", white, "Positive"},
      {R"("value": -3, "upgradeStep": 2)", "-3", "+2", white, "Negative"},
      {R"("value": 0, "upgradeStep": -1)", "0", "-1", red, "Positive"},
      {R"("value": 2, "upgradeStep": 0, "valueUIMultiplier": 10)", "+20", "", white, "Positive"},
      {R"("value": -2, "upgradeStep": -0.5, "valueUIMultiplier": 10)", "-20", "-5", red,
       "Negative"},
      {R"("value": 1500, "upgradeStep": 250)", "+1.5K", "+250", white, "Positive"},
      {R"("value": -5, "upgradeStep": 1, "hasBlocked": true)", "-5", "+1", white, "Disabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    scene().UnloadLevel();
    // The multiplier changes the texts and not the value: 2 shows as +20, and a step of −0.5 as
    // −5. Zero counts as positive for the look but gets no plus sign, and a step of 0 shows no
    // text at all.
    DoorBehaviour& d = LoadGate(std::string(R"("type": "Power", )") + c.fields);
    EXPECT_EQ(Text(d), c.amount);
    EXPECT_EQ(d.nameText->text(), "力量") << "the stat table's name of Power";
    EXPECT_EQ(d.offsetText->text(), c.offset);
    EXPECT_EQ(d.offsetText->color(), c.offsetColour);
    EXPECT_EQ(ShownLook(d), c.look);
    // The mesh goes by the sign alone. The blocked gate at −5 shows the Disabled look, yet its
    // mesh is still the negative one.
    const bool positive = d.value >= 0;
    EXPECT_EQ(d.mesh(),
              (positive ? d.positive : d.negative)->GetComponent<platform::MeshRenderer>());
  }
}

TEST_F(DoorTest, EachPunchAddsTheStepAndTheSignFlipsTheLook) {
  DoorBehaviour& d = LoadGate(R"("value": -3, "upgradeStep": 1)");
  const struct {
    const char* amount;
    const char* look;
  } afterPunch[] = {{"-2", "Negative"}, {"-1", "Negative"}, {"0", "Positive"}, {"+1", "Positive"}};
  for (const auto& step : afterPunch) {
    // Stopped first, so that finding it playing below proves this punch started it.
    d.hitFX->Stop();
    // The damage of 123 has no effect on the amount: the value moves by upgradeStep, from −3
    // through −2, −1 and 0 to 1.
    d.TakeDamage(123, {1, 0, 0});
    EXPECT_EQ(Text(d), step.amount);
    EXPECT_EQ(ShownLook(d), step.look);
    EXPECT_TRUE(d.hitFX->isPlaying());
    // 12 frames are 0.2 s, enough for the 0.15 s push to end before the next punch.
    RunFrames(12);
  }
  EXPECT_FLOAT_EQ(d.value, 1);
}

TEST_F(DoorTest, APunchPushesTheGateDownTheTrackAndAQuickSecondOneCutsTheFirstShort) {
  DoorBehaviour& d = LoadGate(R"("moveAmount": 0.6)");
  const float z0 = d.transform().position().z;
  d.TakeDamage(1, {});
  RunFrames(15);  // 0.25 s: the 0.15 s push is over
  EXPECT_NEAR(d.transform().position().z, z0 + 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(d.transform().position().x, 0);

  const float z1 = d.transform().position().z;
  d.TakeDamage(1, {});
  // Kept because the next punch replaces damageEnum, and the test must ask about the push that was
  // cut short.
  const platform::RoutineHandle first = d.damageEnum;
  RunFrames(3);  // 0.05 s
  ASSERT_TRUE(engine->routines().IsRunning(first));
  d.TakeDamage(1, {});
  EXPECT_FALSE(engine->routines().IsRunning(first)) << "one push at a time";
  EXPECT_TRUE(engine->routines().IsRunning(d.damageEnum));
  RunFrames(20);
  const float pushed = d.transform().position().z - z1;
  // The second push runs its full 0.6 on top of what the first covered in 0.05 s. Two whole pushes
  // would make 1.2, and a second that restarted from z1 would make just 0.6.
  EXPECT_GT(pushed, 0.6f);
  EXPECT_LT(pushed, 1.2f - 0.01f) << "the rest of the first push is lost";
}

TEST_F(DoorTest, PassingAGateAddsItsAmountForTheRunAndClosesTheRow) {
  LoadLevel(R"({"prefab": "gate_row_three", "id": "row", "position": [0, 0, 40]},
    {"prefab": "block_small", "id": "b0", "position": [-2.6, 0, 38]},
    {"prefab": "block_small", "id": "b2", "position": [2.6, 0, 38]})");
  ASSERT_EQ(gates.size(), 3u);
  DoorBehaviour& left = *gates[0];
  DoorBehaviour& middle = *gates[1];
  DoorBehaviour& right = *gates[2];
  std::vector<BlockBehaviour*> blocks;
  scene().FindObjectsOfType(blocks, true);
  // The blocks are loaded beside the row and not inside it, so the outer gates are tied to them by
  // hand. The middle gate gets none.
  left.block = blocks.at(0);
  right.block = blocks.at(1);
  auto& character = Only<TestCharacter>();

  Log::ClearCaptured();
  middle.OnPlayerTouched();  // Power −10
  EXPECT_FLOAT_EQ(Temp(StatTypes::Power), -10);
  // The log line puts a plus before the amount whatever its sign, hence "+-10".
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Info, "Power +-10"));
  EXPECT_EQ(character.statChanges, std::vector<bool>{true}) << "a negative amount is a debuff";
  EXPECT_TRUE(middle.touchedToDoor());
  EXPECT_FALSE(middle.object().activeSelf());
  EXPECT_FALSE(middle.Collider()->enabled());
  EXPECT_FALSE(middle.doorCollider->enabled());
  for (DoorBehaviour* n : {&left, &right}) {
    EXPECT_FALSE(n->enabled());
    EXPECT_FALSE(n->Collider()->enabled());
    EXPECT_FALSE(n->doorCollider->enabled());
    EXPECT_FALSE(n->block->enabled()) << "the neighbours' blocks go quiet too";
  }

  // A second touch of the passed gate, and a touch and a punch on a neighbour, must all be
  // ignored: Power stays at −10 and does not reach −20, Range stays 0, and the left gate keeps its
  // 5.
  middle.OnPlayerTouched();
  left.OnPlayerTouched();
  left.TakeDamage(1, {});
  EXPECT_FLOAT_EQ(Temp(StatTypes::Power), -10) << "the row can be taken once";
  EXPECT_FLOAT_EQ(Temp(StatTypes::Range), 0);
  EXPECT_FLOAT_EQ(left.value, 5) << "a closed gate takes no punches";
  EXPECT_EQ(character.statChanges.size(), 1u);
}

TEST_F(DoorTest, APositiveGateIsABuffAndStacksOnEarlierGates) {
  LoadLevel(Gate("a", 30, R"("type": "Rate", "value": 2)") + "," +
            Gate("b", 60, R"("type": "Rate", "value": 0.5)"));
  // The gates stand at 30 and 60 as separate prefabs, not in one row, so passing the first leaves
  // the second open and the amounts add up: 2 + 0.5 = 2.5.
  gates[0]->OnPlayerTouched();
  gates[1]->OnPlayerTouched();
  EXPECT_FLOAT_EQ(Temp(StatTypes::Rate), 2.5f);
  EXPECT_EQ(Only<TestCharacter>().statChanges, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Info, "Rate +0.5"));
}

TEST_F(DoorTest, AGuardedGateStaysShutUntilItsBlockFalls) {
  LoadLevel(R"({"prefab": "gate_guarded", "id": "g", "position": [0, 0, 40]})");
  DoorBehaviour& d = *gates.at(0);
  BlockBehaviour& guard = Only<BlockBehaviour>();
  ASSERT_EQ(d.block.get(), &guard);
  EXPECT_EQ(ShownLook(d), "Disabled");
  const glm::vec3 at = d.transform().position();
  d.TakeDamage(1, {});
  RunFrames(15);
  EXPECT_FLOAT_EQ(d.value, 20);
  EXPECT_EQ(d.transform().position(), at) << "no push";
  // A touch on the shut gate must not count as a pass, or the gate would be used up before its
  // guard falls.
  d.OnPlayerTouched();
  EXPECT_FALSE(d.touchedToDoor());
  EXPECT_FLOAT_EQ(Temp(StatTypes::Power), 0);

  // No frame runs before the checks below, so the gate has to open within this very hit.
  guard.TakeDamage(40, {});  // its OnDestroyed calls Unblock
  EXPECT_FALSE(d.hasBlocked);
  EXPECT_EQ(ShownLook(d), "Positive");
  EXPECT_TRUE(d.Collider()->enabled());
  EXPECT_TRUE(d.doorCollider->enabled());
  d.OnPlayerTouched();
  EXPECT_FLOAT_EQ(Temp(StatTypes::Power), 20);
}

TEST_F(DoorTest, NeighbourBlocksCanBeMadeHarmlessAndUpdateStatsWaitsForTheNextRefresh) {
  LoadLevel(R"({"prefab": "gate_row_two", "id": "row", "position": [0, 0, 40]},
    {"prefab": "block_small", "id": "b0", "position": [-1.3, 0, 38]},
    {"prefab": "block_small", "id": "b1", "position": [1.3, 0, 38]})");
  std::vector<BlockBehaviour*> blocks;
  scene().FindObjectsOfType(blocks, true);
  gates[0]->block = blocks.at(0);
  gates[1]->block = blocks.at(1);
  // Called on the first gate, this must reach the second gate's block and spare the caller's own.
  gates[0]->DisableNeighbourBlocksTouch();
  EXPECT_TRUE(blocks[0]->touchEnabled()) << "its own block keeps its touch";
  EXPECT_FALSE(blocks[1]->touchEnabled());
  EXPECT_TRUE(blocks[1]->enabled()) << "but still takes punches";

  // The new value is stored at once, but the text keeps +10 until UpdateUI writes it again.
  gates[0]->UpdateStats(-7);
  EXPECT_EQ(Text(*gates[0]), "+10");
  gates[0]->UpdateUI();
  EXPECT_EQ(Text(*gates[0]), "-7");
}

TEST_F(DoorTest, TheTextureTilingFollowsTheCharactersDistanceUntilItPasses) {
  // The prefab's band: minDistance 4, maxDistance 60; tiling (1, 1) far, (1, 6) near.
  DoorBehaviour& d = LoadGate("");
  // With the gate at z = 100 its distance is 100 less the character's z, so z = 40 and z = 96 are
  // the two ends of the band.
  d.transform().SetPosition({0, 0, 100});
  platform::Transform& character = Only<TestCharacter>().transform();
  const struct {
    float characterZ;
    float tilingY;
  } cases[] = {
      {-50, 1},    // beyond the band: the far tiling
      {40, 1},     // d = 56 of 56
      {68, 3.5f},  // halfway
      {96, 6},     // at the near end
      {99, 6},     // inside minDistance: left as it was
  };
  // Inside the band the tiling is 1 + 5 × (60 − distance) / 56. At z = 68 the distance is 32,
  // which gives 1 + 5 × 28 / 56 = 3.5. The order of the cases matters: the last expects the 6 left
  // behind by the one before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characterZ);
    character.SetPosition({0, 0, c.characterZ});
    RunFrames(1);
    EXPECT_NEAR(d.mesh()->material().mainTextureScale.y, c.tilingY, 1e-4f);
    EXPECT_FLOAT_EQ(d.mesh()->material().mainTextureScale.x, 1);
  }
  character.SetPosition({0, 0, 68});
  RunFrames(1);
  ASSERT_NEAR(d.mesh()->material().mainTextureScale.y, 3.5f, 1e-4f);
  d.OnPlayerTouched();
  d.object().SetActive(true);  // even shown again, a passed gate keeps its tiling
  // Distance 100 lies beyond the band and would bring the tiling back to 1 if the gate still
  // followed the character, so a 3.5 that stays shows that it has stopped.
  character.SetPosition({0, 0, 0});
  RunFrames(1);
  EXPECT_NEAR(d.mesh()->material().mainTextureScale.y, 3.5f, 1e-4f);
}

}  // namespace
}  // namespace target_tests
