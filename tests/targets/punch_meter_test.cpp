// PunchMeter: regeneration racing the punches, the display following health, the pop at or
// below 0 (confetti, the shake, the launched gate of the template's own stat with the entry's
// amount), a touch that never hurts, and the meter prefab's gate for every stat.
#include "targets/punch_meter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/rig/camera_rig.h"
#include "platform/services/log.h"
#include "progression/stats/stats_handler.h"
#include "run/camera_handler.h"
#include "run/player_behaviour.h"
#include "targets/camera_shaker.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

using platform::Log;

/// Records each shake with the game time it came at.
class TestShaker : public platform::Component, public ICameraShaker {
 public:
  // `at` is in game seconds from the engine clock, so a test can subtract the time of a hit and
  // get the delay.
  struct Call {
    double at;
    float duration, amplitude, frequency;
  };
  void Shake(float duration, float amplitude, float frequency) override {
    calls.push_back({platform::Engine::Current().clock().time(), duration, amplitude, frequency});
  }
  std::vector<Call> calls;
};

constexpr const char* kStats = R"(
    {"id": "stats", "name": "Stats", "components": [{"type": "StatsHandler", "fields": {
      "statsDB": "stats", "stats": [{"statType": "Rate"}, {"statType": "Year"},
        {"statType": "Range"}, {"statType": "Power"}, {"statType": "Income"}]}}]})";

/// A meter with its parts and one gate template (authored as Power, with a body) under an
/// inactive holder; `fields` are more PunchMeter fields.
std::string Meter(const std::string& fields) {
  // `fields` is spliced in after a trailing comma, so it must not be empty or end in a comma
  // itself. Confetti starts inactive and the pipe's Animator disabled, so a test can see the pop
  // switch them on. The spawn point is local: (1, 0, 2) under a meter at z 10 is (1, 0, 12) in the
  // world.
  return R"({"id": "meter", "name": "Meter", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider"},
      {"type": "PunchMeter", "fields": {"Collider": "#meter", "HitPos": "#hit",
        "buttonAnim": "#button", "anim": "#body", "mesh": "#display", "spawnPos": "#spawn",
        "nameText": "#name", "pipeAnim": "#pipe", "confetti": "#confetti", )" +
         fields + R"(}}],
    "children": [
      {"id": "hit", "name": "Hit", "position": [0, 1, -0.5]},
      {"id": "button", "name": "Button",
       "components": [{"type": "Animator", "fields": {"controller": "button_animator"}}]},
      {"id": "body", "name": "Body",
       "components": [{"type": "Animator", "fields": {"controller": "ui_pop_animator"}}]},
      {"id": "display", "name": "Display",
       "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "cube"}}]},
      {"id": "spawn", "name": "Spawn", "position": [1, 0, 2]},
      {"id": "name", "name": "Name", "components": [{"type": "TextLabel"}]},
      {"id": "pipe", "name": "Pipe",
       "components": [{"type": "Animator", "enabled": false, "fields": {"controller": "pulse_animator"}}]},
      {"id": "confetti", "name": "Confetti", "active": false},
      {"id": "templates", "name": "Templates", "active": false, "children": [
        {"prefab": "stat_gate", "id": "powerGate",
         "overrides": {"@DoorBehaviour": {"type": "Power", "value": 1}},
         "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]}]}]})";
}

/// The single reward entry, for stat `type`, launching the Power template with `value`.
std::string OneReward(const char* type, float value) {
  // Gives one complete field with no comma after it, so callers put it last. std::to_string writes
  // 7 as 7.000000, which is still a valid JSON number.
  return std::string(R"("rewards": [{"type": ")") + type + R"(", "value": )" +
         std::to_string(value) + R"(, "doorTemplate": "#powerGate"}])";
}

class PunchMeterTest : public TargetsTest {
 protected:
  // Scene text names components by type, so TestShaker has to be registered before a test body
  // loads a level.
  PunchMeterTest() { platform::TypeRegistry::Get().RegisterComponent<TestShaker>("TestShaker"); }

  // Builds the level from the character, the stats, the recording shaker and the meter, and has
  // run one frame by the time it returns. `more` is appended straight after the meter, so it must
  // begin with a comma. The reference is good only until the level is unloaded.
  PunchMeter& LoadMeter(const std::string& fields, const std::string& more = "") {
    Load(std::string(kCharacter) + "," + kStats + "," +
         R"({"id": "shaker", "name": "Shaker", "components": [{"type": "TestShaker"}]},)" +
         Meter(fields) + more);
    return Only<PunchMeter>();
  }
  // The weight runs opposite to health: 0 at full, 100 at none. Losing 10 of 40 hp aims it at 25.
  float Weight() { return Only<PunchMeter>().mesh->GetBlendShapeWeight(0); }
  // Counts 60 frames to the second. Adding a half before the cast rounds to the nearest frame, so
  // a product just under a whole number does not lose one: 0.2 s gives 12.5, cut to 12.
  void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  /// Live gates (templates wait switched off).
  std::vector<DoorBehaviour*> Gates() {
    std::vector<DoorBehaviour*> gates;
    scene().FindObjectsOfType(gates);
    return gates;
  }
};

// A punch of 10 every 15 frames takes 40 hp a second. Regeneration of 50 outruns that; at 20 the
// meter loses about 20 a second and pops after some 5 s, well inside the 12 s the loop allows.
TEST_F(PunchMeterTest, RegenerationRacesThePunches) {
  const struct {
    const char* name;
    float hpRegen;  // per second
    float damage;   // per punch, 4 punches a second
    bool pops;
  } cases[] = {
      {"regeneration outruns the punches", 50, 10, false},
      {"punches outrun regeneration", 20, 10, true},
      {"no regeneration", 0, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads the same ids, and Only() expects a single meter, so the previous case's
    // level goes first.
    scene().UnloadLevel();
    PunchMeter& meter = LoadMeter(R"("maxHp": 100, "hpRegen": )" + std::to_string(c.hpRegen) + "," +
                                  OneReward("Power", 3));
    float lowest = meter.hp();
    for (int frame = 0; frame < 60 * 12 && !meter.IsDead(); ++frame) {
      if (frame % 15 == 0) meter.TakeDamage(c.damage, {});
      RunFrames(1);
      // Sampled after the frame, so it may include one frame of regeneration: 90 plus 50/60 is
      // about 90.8, still below the 100 checked later.
      lowest = std::min(lowest, meter.hp());
      ASSERT_LE(meter.hp(), 100.0f);
      ASSERT_GE(meter.hp(), 0.0f);
    }
    EXPECT_EQ(meter.IsDead(), c.pops);
    EXPECT_LT(lowest, 100.0f);
    if (!c.pops) {
      // Punches stop; health climbs back to full and stays there.
      RunSeconds(1);
      EXPECT_FLOAT_EQ(meter.hp(), 100.0f);
      EXPECT_NEAR(Weight(), 0.0f, 1e-3f) << "the display is empty again";
      // One more frame at full health shows that regeneration stops at maxHp instead of adding to
      // it.
      RunFrames(1);
      EXPECT_FLOAT_EQ(meter.hp(), 100.0f);
    }
  }
}

TEST_F(PunchMeterTest, TheDisplayClosesOnTheHealthFromWhereItStands) {
  PunchMeter& meter = LoadMeter(R"("maxHp": 40, "hpRegen": 0, )" + OneReward("Power", 3));
  EXPECT_FLOAT_EQ(Weight(), 0.0f);
  meter.TakeDamage(10, {});
  EXPECT_FLOAT_EQ(meter.hp(), 30.0f);
  // Read before another frame runs, so only the hit itself can have moved the display.
  const float first = Weight();
  EXPECT_GT(first, 0.0f) << "the tween's first step is applied inside the hit";
  EXPECT_LT(first, 25.0f);
  // Below full health each frame restarts the tween, even with no regeneration, so the display
  // closes a share of its gap per frame instead of ending after 0.2 s.
  RunFrames(1);
  // The part of the remaining gap to 25 that one frame closes. A linear 0.2 s tween would cover
  // 1/12 of it, about 0.08, so the lower bound asks for a faster start than that.
  const float share = (Weight() - first) / (25.0f - first);
  EXPECT_GT(share, 0.1f);
  EXPECT_LT(share, 0.25f);
  RunSeconds(0.2f);
  // With a share of 0.16, for example, 14 steps leave 0.84 to the 14th, about 0.09, of the 25: the
  // display stands near 22.8.
  EXPECT_LT(Weight(), 24.0f) << "still closing after the tween's own 0.2 s";
  RunSeconds(1);
  EXPECT_NEAR(Weight(), 25.0f, 0.05f);
  meter.TakeDamage(10, {});  // from 25, toward 50
  EXPECT_GT(Weight(), 25.0f);
  RunFrames(3);
  // Health is 20 here; taking off -100 would make it 120, which is cut to maxHp.
  meter.TakeDamage(-100, {});  // healing clamps to full; the tween turns back from mid-way
  EXPECT_FLOAT_EQ(meter.hp(), 40.0f);
  const float turned = Weight();
  EXPECT_GT(turned, 25.0f);
  EXPECT_LT(turned, 50.0f);
  // At full health nothing restarts the tween, so it ends by itself within 0.3 s and the tolerance
  // can be tight.
  RunSeconds(0.3f);
  EXPECT_NEAR(Weight(), 0.0f, 1e-3f);
}

TEST_F(PunchMeterTest, AHitAtOrBelowZeroPopsAndOverkillFillsTheDisplay) {
  const struct {
    float damage;
    // 39.5 leaves half a point of health, which must not count as dead; 400 goes far past zero.
    bool pops;
  } cases[] = {{39.5f, false}, {40, true}, {400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    scene().UnloadLevel();
    PunchMeter& meter = LoadMeter(R"("maxHp": 40, "hpRegen": 0, )" + OneReward("Power", 3));
    meter.TakeDamage(c.damage, {});
    ASSERT_EQ(meter.IsDead(), c.pops) << "dead inside the killing hit";
    if (!c.pops) continue;
    EXPECT_FLOAT_EQ(meter.hp(), 0.0f) << "clamped, never below 0";
    EXPECT_TRUE(meter.confetti->activeSelf());
    EXPECT_TRUE(meter.anim->GetBool("pop"));
    EXPECT_FALSE(meter.Collider()->enabled());
    EXPECT_TRUE(meter.pipeAnim->enabled());
    // A tween restarted each frame would still be some units short of 100 after 18 frames, so this
    // also shows that a dead meter lets its last tween finish.
    RunSeconds(0.3f);
    EXPECT_NEAR(Weight(), 100.0f, 1e-3f);
  }
}

TEST_F(PunchMeterTest, APoppedMeterShakesTheCameraThenLaunchesTheTemplatesGateWithTheEntrysAmount) {
  // The launch velocity checked below comes from a physics step, so this test adds a physics
  // world, and does so before loading the level.
  engine->AddSystem(std::make_unique<platform::BulletWorld>());
  // The entry is for Rate but names the Power template: the gate keeps its own stat.
  PunchMeter& meter = LoadMeter(R"("maxHp": 10, "rewardType": "Rate", )" + OneReward("Rate", 7));
  auto& shaker = Only<TestShaker>();
  const double popAt = engine->clock().time();
  // Clears the trigger first, so finding it set afterwards can only be the work of this hit.
  meter.buttonAnim->ResetTrigger("takeDamage");
  meter.TakeDamage(10, {});
  EXPECT_TRUE(meter.buttonAnim->GetBool("takeDamage"));
  const size_t gatesBefore = Gates().size();
  RunSeconds(0.1f);
  EXPECT_TRUE(shaker.calls.empty()) << "the shake waits 0.15 s";
  RunSeconds(0.1f);
  ASSERT_EQ(shaker.calls.size(), 1u);
  // Delays are noticed on frame boundaries, so the shake may come up to one 1/60 s frame away from
  // 0.15 s.
  EXPECT_NEAR(shaker.calls[0].at - popAt, 0.15, 1.0 / 60 + 1e-6);
  EXPECT_FLOAT_EQ(shaker.calls[0].duration, 0.2f);
  EXPECT_FLOAT_EQ(shaker.calls[0].amplitude, 0.7f);
  EXPECT_FLOAT_EQ(shaker.calls[0].frequency, 0.2f);
  EXPECT_EQ(meter.spawnedGate(), nullptr);
  EXPECT_EQ(Gates().size(), gatesBefore);
  // Brings the total to 0.4 s, past the launch at 0.35 s, which leaves the gate about 0.05 s of
  // flight: near 1 unit at 20 units a second, hence the bound of 13.5 on z.
  RunSeconds(0.2f);
  DoorBehaviour* gate = meter.spawnedGate();
  ASSERT_NE(gate, nullptr) << "0.35 s after the hit";
  EXPECT_EQ(Gates().size(), gatesBefore + 1);
  EXPECT_EQ(gate->type, StatTypes::Power);
  // The entry's 7 replaces the 1 authored on the template.
  EXPECT_FLOAT_EQ(gate->value, 7.0f);
  EXPECT_EQ(gate->transform().parent(), nullptr) << "a gate of the level, not of the meter";
  EXPECT_EQ(gate->transform().rotation(), glm::quat(1, 0, 0, 0));
  const glm::vec3 at = gate->transform().position();  // spawned at (1, 0, 12), flying since
  EXPECT_NEAR(at.x, 1.0f, 1e-3f);
  EXPECT_GE(at.z, 12.0f);
  EXPECT_LT(at.z, 13.5f);
  const glm::vec3 v = gate->GetComponent<platform::Rigidbody>()->velocity();
  // (0, 50, 1000) over one 0.02 s step of a 1 kg body.
  EXPECT_NEAR(v.z, 20.0f, 0.5f);
  // Holds only because the template's body has gravity off; a few steps of falling would take more
  // than 0.1 off the upward speed.
  EXPECT_NEAR(v.y, 1.0f, 0.1f);
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_NE(gate->amountText->text().find('7'), std::string::npos) << "shown on its first frame";

  RunSeconds(1);
  EXPECT_EQ(shaker.calls.size(), 1u);
  meter.TakeDamage(10, {});
  // Waits longer than the 0.35 s launch delay, so a second shake or gate would have shown up by
  // now.
  RunSeconds(1);
  EXPECT_EQ(shaker.calls.size(), 1u) << "a dead meter ignores hits";
  EXPECT_EQ(Gates().size(), gatesBefore + 1);
}

TEST_F(PunchMeterTest, OfSeveralEntriesForItsStatTheFirstPays) {
  // The Year entry stands first and the Rate entry worth 9 last, so a value of 7 rules out both
  // taking the first entry blindly and letting the last match win.
  PunchMeter& meter = LoadMeter(
      R"("maxHp": 10, "rewardType": "Rate", "rewards": [
        {"type": "Year", "value": 3, "doorTemplate": "#powerGate"},
        {"type": "Rate", "value": 7, "doorTemplate": "#powerGate"},
        {"type": "Rate", "value": 9, "doorTemplate": "#powerGate"}])");
  meter.TakeDamage(10, {});
  RunSeconds(0.5f);
  ASSERT_NE(meter.spawnedGate(), nullptr);
  EXPECT_FLOAT_EQ(meter.spawnedGate()->value, 7.0f);
}

TEST_F(PunchMeterTest, WithoutAnEntryForItsStatThePopLaunchesNothingAndSaysWhy) {
  PunchMeter& meter = LoadMeter(R"("maxHp": 10, "rewardType": "Year", )" + OneReward("Rate", 7));
  const size_t gatesBefore = Gates().size();
  meter.TakeDamage(10, {});
  RunSeconds(0.5f);
  EXPECT_TRUE(meter.IsDead());
  // The shake does not depend on a reward: the pop runs as usual and only the gate is left out.
  EXPECT_EQ(Only<TestShaker>().calls.size(), 1u);
  EXPECT_EQ(meter.spawnedGate(), nullptr);
  EXPECT_EQ(Gates().size(), gatesBefore);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no reward entry"));
}

TEST_F(PunchMeterTest, TouchingTheMeterNeverHurts) {
  PunchMeter& meter = LoadMeter(R"("maxHp": 10, )" + OneReward("Power", 3));
  auto& character = Only<TestCharacter>();
  meter.OnPlayerTouched();
  meter.OnPlayerTouched();
  EXPECT_TRUE(meter.touchedOnce());
  EXPECT_TRUE(character.hits.empty());
  EXPECT_FLOAT_EQ(meter.hp(), 10.0f);
}

TEST_F(PunchMeterTest, TheNameShowsTheRewardStatFromTheStatTable) {
  // The stat to show is Range while the only entry is for Power, so the label must come from
  // rewardType and not from the reward list.
  PunchMeter& meter = LoadMeter(R"("maxHp": 10, "rewardType": "Range", )" + OneReward("Power", 3));
  auto* stats = Velka::Stats::StatsHandler::GetInstance();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(meter.nameText->text(), stats->GetStat(StatTypes::Range)->Name());
  // Two empty strings would also pass the comparison above.
  EXPECT_FALSE(meter.nameText->text().empty());
}

TEST_F(PunchMeterTest, TheLevelsCameraHandlerIsTheShakerThePopFinds) {
  PunchMeter& meter = LoadMeter(R"("maxHp": 10, )" + OneReward("Power", 3), R"(,
    {"id": "cam", "name": "Gameplay Camera",
     "components": [{"type": "CameraRig"}, {"type": "CameraHandler"}]})");
  // The level now holds two shakers; with the recorder's object off, the camera handler is the one
  // left to find.
  Only<TestShaker>().object().SetActive(false);
  meter.TakeDamage(10, {});
  // The shake starts at 0.15 s and lasts 0.2 s, so this looks 0.05 s into it; the later wait
  // reaches 0.5 s, past its end at 0.35 s.
  RunSeconds(0.2f);
  const platform::CameraNoise* noise = Only<CameraHandler>().perlin();
  ASSERT_NE(noise, nullptr);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.7f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 0.2f);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f) << "still again after 0.2 s";
}

// Runs on the real prefabs in place of the hand-written meter, so it breaks when the prefab loses
// a reference, or a reward entry's template is missing or is a gate for another stat.
TEST_F(PunchMeterTest, ThePrefabLaunchesAGateOfEveryStatItMayGive) {
  for (const char* stat : {"Rate", "Year", "Range", "Power", "Income"}) {
    SCOPED_TRACE(stat);
    scene().UnloadLevel();
    Load(std::string(kStats) + R"(, {"prefab": "player_character", "id": "player"},
        {"prefab": "punch_meter", "id": "m",
        "overrides": {"@PunchMeter": {"rewardType": ")" +
         stat + R"("}}})");
    PunchMeter& meter = Only<PunchMeter>();
    EXPECT_TRUE(meter.HitPos() && meter.Collider() && meter.buttonAnim && meter.anim &&
                meter.mesh && meter.spawnPos && meter.nameText && meter.pipeAnim && meter.confetti);
    EXPECT_FALSE(meter.nameText->text().empty());
    const PunchMeter::Reward* reward = meter.FindReward();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->doorTemplate);
    EXPECT_FALSE(reward->doorTemplate->object().activeInHierarchy()) << "templates wait";
    // Damage equal to maxHp kills in one hit whatever health the prefab is given.
    meter.TakeDamage(meter.maxHp, {});
    RunSeconds(0.4f);
    DoorBehaviour* gate = meter.spawnedGate();
    ASSERT_NE(gate, nullptr);
    // The gate's stat comes from its template, not from the entry, so this catches an entry that
    // points at the wrong template.
    EXPECT_EQ(
        platform::EnumNames<StatTypes>::Get().FindByValue(static_cast<int>(gate->type))->first,
        stat);
    EXPECT_FLOAT_EQ(gate->value, reward->value);
    EXPECT_TRUE(gate->object().activeInHierarchy());
    EXPECT_NE(gate->GetComponentInChildren<platform::Rigidbody>(), nullptr);
  }
}

}  // namespace
}  // namespace target_tests
