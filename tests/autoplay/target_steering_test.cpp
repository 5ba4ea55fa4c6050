// Steering with enemies and punch meters ahead, in small fixture scenes scanned as the bot scans
// a level: an enemy the character can punch down is lined up with, one it cannot is passed
// clear of its sway and its sight; a meter is lined up with when its reward gate is wanted.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/gate_steering.h"
#include "platform/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using autoplay::GateSteering;

// A fresh character lands about a punch a second with Power 10, ten years above its first fist;
// a strong one hits four times as hard.
constexpr GateSteering::Fighter kFresh{10.0f, 1.0f, 10.0f};
constexpr GateSteering::Fighter kStrong{40.0f, 1.0f, 10.0f};

struct Case {
  const char* name;
  std::string objects;  // scene objects besides the stats
  GateSteering::Fighter me;
  float lo, hi;  // where the chosen x must fall
};

class TargetSteeringTest : public testing_support::EngineFixture {
 protected:
  float Choose(const Case& c) {
    const std::string objects =
        R"({"name": "Stats", "components": [{"type": "StatsHandler", "fields": {"statsDB": "stats"}}]})" +
        c.objects;
    platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [)" + objects + "]}",
                                                 "target_level.json");
    RunFrames(1);
    std::vector<GateSteering::Thing> things;
    GateSteering::Scan(scene(), c.me, things);
    GateSteering::Settings s;
    s.range = 3.2f;
    s.clearance = 0.8f;
    return GateSteering::ChooseX(things, 0.0f, 0.0f, s);
  }
};

std::string Enemy(float x, float z, const std::string& fields) {
  return fmt::format(
      R"(, {{"prefab": "enemy", "position": [{}, 0, {}], "overrides": {{"@EnemyBehaviour": {{{}}}}}}})",
      x, z, fields);
}
std::string Meter(float x, float z, const std::string& fields) {
  return fmt::format(
      R"(, {{"prefab": "punch_meter", "position": [{}, 0, {}], "overrides": {{"@PunchMeter": {{{}}}}}}})",
      x, z, fields);
}
std::string Gate(const char* stat, float value, float x, float z) {
  return fmt::format(
      R"(, {{"prefab": "stat_gate", "position": [{}, 0, {}], "overrides": {{"@DoorBehaviour": )"
      R"({{"type": "{}", "value": {}}}}}}})",
      x, z, stat, value);
}

TEST_F(TargetSteeringTest, LinesUpWithWhatItCanBeatOrWantsAndClearsTheRest) {
  const std::string standing = R"("zSpeed": 0, "xSpeed": 0, "xRange": 0)";
  const std::vector<Case> cases = {
      {"a beatable enemy ahead is lined up with", Enemy(1.5f, 8, standing), kStrong, 1.3f, 1.7f},
      {"a beatable enemy before a far gate comes first",
       Enemy(1.5f, 8, standing) + Gate("Rate", 2, -1.3f, 30), kStrong, 1.3f, 1.7f},
      {"an enemy too strong to punch down is passed clear",
       Enemy(0, 6, standing + R"(, "maxHP": 500)"), kStrong, 1.6f, 3.2f},
      {"a character with few years left keeps clear of a weak enemy", Enemy(0, 6, standing),
       GateSteering::Fighter{40.0f, 1.0f, 2.0f}, 1.6f, 3.2f},
      {"clear of the whole sway of an enemy too strong",
       Enemy(-0.5f, 6, R"("zSpeed": 0, "xSpeed": 0.5, "xRange": 1, "maxHP": 500)"), kFresh, 1.9f,
       3.2f},
      {"past a guard it cannot beat, through the open losing gate beside it",
       Gate("Power", 12, -1.35f, 8) + Gate("Power", -8, 1.35f, 8) +
           Enemy(-1.35f, 5, R"("zSpeed": 0, "xSpeed": 0.4, "xRange": 0.5, "maxHP": 500)"),
       kFresh, 0.7f, 3.2f},
      {"a Year loss it cannot afford is worse than any other loss",
       Gate("Year", -6, -1.35f, 6) + Gate("Power", -9, 1.35f, 6),
       GateSteering::Fighter{10.0f, 1.0f, 5.0f}, 0.6f, 3.2f},
      {"a meter whose gate is wanted is lined up with", Meter(-1.5f, 8, R"("rewardType": "Year")"),
       kFresh, -1.7f, -1.3f},
      {"a meter without a reward for its stat is not", Meter(-1.5f, 8, R"("rewards": [])"), kFresh,
       -0.05f, 0.05f},
  };
  for (const Case& c : cases) {
    scene().UnloadLevel();
    scene().FlushDestroyed();
    const float x = Choose(c);
    EXPECT_GE(x, c.lo) << c.name;
    EXPECT_LE(x, c.hi) << c.name;
  }
}

TEST(CanBeatTest, ThePunchesItNeedsAgainstTheYearsTheEnemyTakesMeanwhile) {
  struct Row {
    const char* name;
    GateSteering::Fighter me;
    GateSteering::Foe foe;
    bool beatable;
  };
  const std::vector<Row> rows = {
      // 2 punches in 2 s; the touch and 3 punches cost 4 years, under half of 10.
      {"strong enough for the standard enemy", {20, 1, 10}, {30, 1, 1.5f}, true},
      {"a fresh character is not", kFresh, {30, 1, 1.5f}, false},
      {"half the spare years exactly is too dear", {20, 1, 8}, {30, 1, 1.5f}, false},
      {"a little more to spare is enough", {20, 1, 8.5f}, {30, 1, 1.5f}, true},
      {"a tough enemy outlasts it", {20, 1, 10}, {500, 1, 1.5f}, false},
      {"more power makes it quick", {500, 1, 10}, {500, 1, 1.5f}, true},
      {"a quicker enemy lands more", {20, 1, 10}, {30, 1, 3}, false},
      {"no power beats nothing", {0, 1, 10}, {30, 1, 1.5f}, false},
      {"no punches beat nothing", {10, 0, 10}, {30, 1, 1.5f}, false},
      {"a harmless enemy is always beaten", {10, 1, 1}, {500, 0, 1.5f}, true},
  };

  for (const Row& r : rows) EXPECT_EQ(GateSteering::CanBeat(r.me, r.foe), r.beatable) << r.name;
}

}  // namespace
