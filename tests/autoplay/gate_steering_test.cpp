// Steering in small fixture scenes: rows of gates with amounts and signs, obstacles in the way.
// The scene is scanned as the bot scans a level, and the chosen x is checked against where the
// character must pass.
#include "autoplay/gate_steering.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using autoplay::GateSteering;

// The fields are written into the overrides of a stat_gate prefab, so stat must be spelled as the
// scene text expects it. A negative value makes a losing gate.
struct Gate {
  const char* stat;
  float value;
  float x;
  float z;
  bool blocked = false;
};
struct Obstacle {
  float x;
  float z;
};
struct Coin {
  float x;
  float z;
};
// Cases are filled in by position. One with coins must therefore spell out atX and atZ, even when
// both are 0.
struct Case {
  const char* name;
  std::vector<Gate> gates;
  std::vector<Obstacle> obstacles;
  // A window 0.1 wide, such as -1.35 to -1.25 for a gate at -1.3, demands the gate's middle. Wider
  // windows accept any lane on the right side.
  float lo, hi;   // where the chosen x must fall
  float atX = 0;  // the character
  // One case stands at z 10.35, just past the centre of an obstacle at z 10. Clearing the next
  // one, at x 2.4, on its left would need x 0.8 or less, back into the first. The lower limit of
  // 1.59 shows that the first still counts.
  float atZ = 0;
  // Four coins at x 2 must draw the character to within 1 of their line, yet eight of them must
  // not move it off a gate at -1.3.
  std::vector<Coin> coins = {};
};

class GateSteeringTest : public testing_support::EngineFixture {
 protected:
  // Builds the case as scene text, loads it, scans it and returns the lane chosen. The character
  // is not an object in the scene; its place enters only through atX and atZ.
  float Choose(const Case& c) {
    // The stats object comes first, so each piece added below can start with a comma.
    std::string objects =
        R"({"name": "Stats", "components": [{"type": "StatsHandler", "fields": {"statsDB": "stats"}}]})";
    // Doubled braces come out as single ones in the JSON; the single pairs take x, z, stat, value
    // and blocked, in that order.
    for (const Gate& g : c.gates) {
      objects += fmt::format(
          R"(, {{"prefab": "stat_gate", "position": [{}, 0, {}], "overrides": {{"@DoorBehaviour": )"
          R"({{"type": "{}", "value": {}, "hasBlocked": {}}}}}}})",
          g.x, g.z, g.stat, g.value, g.blocked ? "true" : "false");
    }
    for (const Obstacle& o : c.obstacles) {
      objects += fmt::format(R"(, {{"prefab": "obstacle", "position": [{}, 0, {}]}})", o.x, o.z);
    }
    for (const Coin& k : c.coins) {
      objects +=
          fmt::format(R"(, {{"prefab": "coin_pickup", "position": [{}, 0.5, {}]}})", k.x, k.z);
    }
    platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [)" + objects + "]}",
                                                 "steering_level.json");
    // The scan sees the objects after they have lived through one frame, not straight from
    // loading.
    RunFrames(1);
    std::vector<GateSteering::Thing> things;
    GateSteering::Scan(scene(), things);
    // Each gate, obstacle and coin must give exactly one thing, and the stats object none.
    // Otherwise a case could pass because the scan missed what stands in the way.
    EXPECT_EQ(things.size(), c.gates.size() + c.obstacles.size() + c.coins.size()) << c.name;
    GateSteering::Settings s;
    s.range = 3.2f;
    // For the obstacle at -0.5 the nearest clear lane on the right is -0.5 + 1.6 = 1.1, against
    // -2.1 on the left. That case therefore accepts 1.09 to 1.3, with a little room for rounding.
    s.clearance = 0.8f;
    return GateSteering::ChooseX(things, c.atX, c.atZ, s);
  }
};

TEST_F(GateSteeringTest, HeadsForTheBestOpenGateAndAroundWhatIsInTheWay) {
  // Gates are 2.4 wide; obstacles 1.6. With a clearance of 0.8 the character clears an obstacle
  // at x when |lane - x| >= 1.6.
  const std::vector<Case> cases = {
      {"the positive gate of two",
       {{"Rate", 2, -1.3f, 10}, {"Rate", -3, 1.3f, 10}},
       {},
       -1.35f,
       -1.25f},
      {"a preferred stat before a bigger Range",
       {{"Range", 20, -1.3f, 10}, {"Power", 2, 1.3f, 10}},
       {},
       1.25f,
       1.35f},
      {"the largest of three preferred",
       {{"Year", 3, -2.6f, 10}, {"Income", 9, 0, 10}, {"Rate", 5, 2.6f, 10}},
       {},
       2.55f,
       2.65f},
      {"Income before a losing gate",
       {{"Income", 1, -1.3f, 10}, {"Power", -4, 1.3f, 10}},
       {},
       -1.35f,
       -1.25f},
      {"a row of losing gates: only through the mildest",
       {{"Rate", -2, -1.3f, 5}, {"Power", -1, 1.3f, 5}},
       {},
       0.7f,
       3.2f},
      {"an obstacle close before the best gate is passed beside",
       {{"Rate", 3, -1.3f, 12}, {"Power", -2, 1.3f, 12}},
       {{-1.3f, 4}},
       0.29f,
       1.3f},
      {"an obstacle far ahead does not pull off the gate",
       {{"Rate", 3, -1.3f, 12}, {"Power", -2, 1.3f, 12}},
       {{-1.3f, 30}},
       -1.35f,
       -1.25f},
      {"no gate: clear of the obstacle, on the nearer side", {}, {{-0.5f, 5}}, 1.09f, 1.3f},
      {"the nearest row first",
       {{"Income", 1, 1.3f, 10}, {"Rate", -1, -1.3f, 10}, {"Rate", 50, -1.3f, 25}},
       {},
       1.25f,
       1.35f},
      {"an obstacle beside the character still counts until it is passed",
       {},
       {{0, 10}, {2.4f, 16}},
       1.59f,
       3.2f,
       1.6f,
       10.35f},
      {"coins close ahead draw the character into reach",
       {},
       {},
       1.0f,
       3.0f,
       0,
       0,
       {{2, 2}, {2, 3.5f}, {2, 5}, {2, 6.5f}}},
      {"coins do not draw the character off its gate",
       {{"Rate", 3, -1.3f, 12}},
       {},
       -1.35f,
       -1.25f,
       0,
       0,
       {{2, 2}, {2, 3.5f}, {2, 5}, {2, 6.5f}, {2, 8}, {2, 9.5f}, {2, 11}, {2, 12.5f}}},
      {"a blocked gate is not aimed at",
       {{"Rate", 9, -1.3f, 10, true}, {"Power", 1, 1.3f, 10}},
       {},
       1.25f,
       1.35f},
  };
  for (const Case& c : cases) {
    // All cases share one fixture and one scene. Without the unload and then the flush, objects of
    // the last case would be scanned again and upset the count in Choose.
    scene().UnloadLevel();
    scene().FlushDestroyed();
    const float x = Choose(c);
    EXPECT_GE(x, c.lo) << c.name;
    EXPECT_LE(x, c.hi) << c.name;
  }
}

TEST(GateSteeringWorthTest, OnlyPositiveAmountsAndPreferredStatsFirst) {
  // An amount of exactly 0 is worth no more than a loss.
  EXPECT_EQ(GateSteering::Worth(StatTypes::Rate, 0), 0);
  EXPECT_EQ(GateSteering::Worth(StatTypes::Power, -5), 0);
  // The stat outranks the amount here: a single Year beats 500 Income. Between Rate and Power,
  // both preferred, the amount decides.
  EXPECT_GT(GateSteering::Worth(StatTypes::Year, 1), GateSteering::Worth(StatTypes::Income, 500));
  EXPECT_GT(GateSteering::Worth(StatTypes::Rate, 3), GateSteering::Worth(StatTypes::Power, 2));
  EXPECT_GT(GateSteering::Worth(StatTypes::Range, 2), GateSteering::Worth(StatTypes::Income, 1));
}

}  // namespace
