// The player's character: stats derivation, the 0.1 s hit guard, a hit's message, knock-back and
// red flash, death, the physics-step checks and their order, gates, the choice of the nearest
// target, punch timing at two rates, landing and abandoning, the arms after animation, a
// non-positive Rate that never starts nor hangs a punch (wind-up included), and the finish run. A
// level of the authored player character under a runner, on Bullet.
#include "run/player_behaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helpers/number_extensions.h"
#include "levelflow/level_state.h"
#include "levelflow/message_manager.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/data_assets.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/log.h"
#include "platform/ui/text_label.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "progression/stats/stats_db.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/stored_text.h"
#include "support/engine_fixture.h"
#include "targets/door_behaviour.h"

using namespace platform;
using Velka::Stats::StatsDB;
using Velka::Stats::StatsHandler;

namespace {

// The spheres the tests make are told apart by layer alone, so these numbers must agree with the
// layers the player's checks query. A sphere on the wrong layer is never sensed, and a test that
// expects nothing to happen would then pass for the wrong reason.
constexpr int kBlockLayer = 10;
constexpr int kGateLayer = 11;
constexpr int kPickupLayer = 12;
constexpr int kObstacleLayer = 13;
constexpr int kFinishLayer = 14;

// A punchable thing that writes down what reached it, and what the player looked like then.
class TestTarget : public Component, public IDamagable {
 public:
  // A copy of the player's state at the moment of the touch. The checks later in the same step may
  // change that state, so reading it after the frame could not show which check ran first.
  struct Touch {
    float time;
    bool playerHit;  // the player had taken a hit in this same step already
    bool playerFinished;
  };

  // Both bases have a transform(), and this one override serves both. The call must stay
  // qualified: unqualified, it would call itself without end.
  Transform& transform() const override { return Component::transform(); }
  Transform* HitPos() const override { return &Component::transform(); }
  // Inside this class the plain name Collider means this method, so the type has to be written
  // with its namespace.
  platform::Collider* Collider() const override { return GetComponent<platform::Collider>(); }
  // The target never counts as dead, however often it is hit, so one target can take punch after
  // punch in the tests that loop over cases.
  bool IsDead() const override { return false; }
  float hp() const override { return 0; }
  // Adds one entry to each of the three lists, so the same index in damages, dirs and damageTimes
  // speaks of the same hit. A test that clears one list between cases should clear the others it
  // reads too.
  void TakeDamage(float damage, glm::vec3 dir) override {
    damages.push_back(damage);
    dirs.push_back(dir);
    damageTimes.push_back(Now());
  }
  void OnPlayerTouched() override {
    const PlayerBehaviour* p = PlayerBehaviour::instance.get();
    // The exact float comparison works because the player's hit time and Now() are readings of the
    // same clock within one step; a hit from an earlier step carries an earlier time. The record
    // is written before onTouch runs, so the callback cannot alter what is noted.
    touches.push_back({Now(), p && p->lastDamageTime == Now(), p && p->isFinished});
    if (log) log->push_back(object().name());
    if (onTouch) onTouch();
  }

  // Narrowed to float to match the player's own float times; comparing with the wider clock value
  // could fail on rounding alone.
  static float Now() { return static_cast<float>(Engine::Current().clock().time()); }

  std::vector<float> damages;
  std::vector<glm::vec3> dirs;
  std::vector<float> damageTimes;
  std::vector<Touch> touches;
  // Not owned, and null when no order is wanted. Several targets and gates may share one list,
  // which then shows their touches in the order they came; the list must outlive the last frame
  // the test runs.
  std::vector<std::string>* log = nullptr;
  std::function<void()> onTouch;
};

// A gate that writes down its touches instead of passing.
class TestGate : public DoorBehaviour {
 public:
  // The base method is not called, so a touch neither changes a stat nor uses the gate up, and the
  // gate can be touched again on the next step.
  void OnPlayerTouched() override {
    const PlayerBehaviour* p = PlayerBehaviour::instance.get();
    ++touches;
    hitBefore.push_back(p && p->lastDamageTime == TestTarget::Now());
    if (log) log->push_back(object().name());
    if (onTouch) onTouch();
  }
  int touches = 0;
  std::vector<bool> hitBefore;  // the player had taken a hit in this same step already
  std::vector<std::string>* log = nullptr;
  std::function<void()> onTouch;
};

// Every stat reads as a fixed value: base and ceiling are equal, whatever the stored level.
std::unique_ptr<StatsDB> FixedStats() {
  // The expected numbers in the tests rest on these values: Rate 5 gives an attack delay of 0.2 s,
  // and Power 10 with the fist's rank 1 gives 11 damage. Changing one here means working out those
  // expectations again.
  auto db = std::make_unique<StatsDB>();
  const std::pair<StatTypes, float> values[] = {{StatTypes::Rate, 5},
                                                {StatTypes::Year, 1990},
                                                {StatTypes::Range, 25},
                                                {StatTypes::Power, 10},
                                                {StatTypes::Income, 2}};
  for (auto [type, value] : values) {
    db->stats.emplace_back(StoredText::EnumName(type), "", SpriteRef{}, 10, value, value, type);
  }
  return db;
}

class PlayerBehaviourTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the stats asset must be stored before the scene text loads, because the
  // StatsHandler in that text refers to it by name. The player, stats and flow pointers are looked
  // up after the load, when their objects exist; the scene owns them.
  PlayerBehaviourTest() {
    TypeRegistry::Get().RegisterComponent<TestTarget>("TestTarget");
    TypeRegistry::Get().RegisterComponent<TestGate>("TestGate");
    engine->AddSystem(std::make_unique<BulletWorld>());
    engine->dataAssets().Put("player_test_stats", FixedStats());
    // The runner's speed is 0, so it does not run forward and the distances at which tests place
    // things hold. The damage curve is a straight line from 0 to 1.
    SceneLoader(scene()).LoadSceneText(R"({"objects": [
      {"id": "flow", "name": "Flow", "components": [{"type": "LevelState"}]},
      {"id": "stats", "name": "Stats",
       "components": [{"type": "StatsHandler", "fields": {"statsDB": "player_test_stats"}}]},
      {"prefab": "message_manager", "id": "messages"},
      {"id": "runner", "name": "Runner", "layer": "player",
       "components": [{"type": "MovementHandler", "fields": {
         "player": "#character", "speed": 0, "damageDuration": 0.35, "damageSpeed": 9,
         "damageCurve": [{"time": 0, "value": 0, "inSlope": 1, "outSlope": 1},
                         {"time": 1, "value": 1, "inSlope": 1, "outSlope": 1}]}}],
       "children": [{"prefab": "player_character", "id": "character", "name": "Character",
                     "layer": "player"}]}]})",
                                       "player_test_level.json");
    player = PlayerBehaviour::instance.get();
    stats = StatsHandler::GetInstance();
    flow = LevelState::GetInstance();
    RunFrames(1);  // the first frame: arms, stats
  }

  /// A target sphere on `layer` at (x, 1, z) of `radius`.
  TestTarget& MakeTarget(const std::string& name, float z, float radius = 0.3f,
                         int layer = kBlockLayer, float x = 0.0f) {
    // The sphere stands at height 1 and the scene owns it. The collider sits on the same object as
    // the TestTarget, which is how a collider found by a query leads back to the component that
    // records the touch or hit.
    SceneObject& o = scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition({x, 1.0f, z});
    o.AddComponent<SphereCollider>().SetRadius(radius);
    return o.AddComponent<TestTarget>();
  }
  TestGate& MakeGate(const std::string& name, float z) {
    return MakeSphere(name, z, kGateLayer).AddComponent<TestGate>();
  }
  SceneObject& MakeSphere(const std::string& name, float z, int layer) {
    SceneObject& o = scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition({0.0f, 1.0f, z});
    o.AddComponent<SphereCollider>().SetRadius(0.3f);
    return o;
  }

  /// The combined value of `type` becomes `value`, and the player re-derives.
  void SetStat(StatTypes type, float value) {
    // The effect is replaced, not added to (the last argument), and GetStatValue leaves the run's
    // effect out, so repeated calls do not pile up. With Income at 2, asking for 7 stores an
    // effect of 5, and asking for 7 again stores 5 again. Without UpdateStats the player would
    // keep its old attributes.
    stats->SetTempEffect(type, value - stats->GetStatValue(type), true);
    player->UpdateStats(false);
  }
  float yearEffect() const { return stats->GetTempEffect(StatTypes::Year); }
  float now() const { return static_cast<float>(engine->clock().time()); }
  /// Frames until `done` holds (at most `limit`); the time then, or nullopt.
  template <class P>
  std::optional<float> RunUntil(P done, int limit = 600) {
    // The condition is tested before a frame is run, so one that already holds costs no frame, and
    // once more after the last frame. The default limit of 600 frames is 10 s. The result tells
    // success by holding a value, so a time of 0 still counts as success.
    for (int i = 0; i < limit; ++i) {
      if (done()) return now();
      RunFrames(1);
    }
    return done() ? std::optional<float>(now()) : std::nullopt;
  }

  PlayerBehaviour* player = nullptr;
  StatsHandler* stats = nullptr;
  LevelState* flow = nullptr;
};

TEST_F(PlayerBehaviourTest, FirstFrameRegistersAndDerivesTheRunAttributes) {
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->object().name(), "Character");
  EXPECT_TRUE(player->isRightPunch);
  EXPECT_TRUE(player->movementHandler) << "found on the runner above the character";
  EXPECT_FLOAT_EQ(player->speed, 5.0f);
  EXPECT_FLOAT_EQ(player->Speed(), 1.0f);
  EXPECT_FLOAT_EQ(player->attackDelay, 0.2f);
  EXPECT_FLOAT_EQ(player->enemyRayLength, 5.0f);
  // Year 1990 wears the second fist, whose rank 1 rides on Power before damage is read.
  EXPECT_EQ(player->fists->currentYear, 1990);
  EXPECT_FLOAT_EQ(player->damage, 11.0f);
  EXPECT_EQ(player->BoneCount(), 5);

  // A later player never replaces the live one.
  SceneObject& second = SceneLoader(scene()).LoadPrefab("player_character");
  // The second character does not take over when the first is destroyed either: the instance ends
  // up empty. The player pointer dangles after the destruction, so nothing below may use it.
  EXPECT_EQ(PlayerBehaviour::instance.get(), player);
  scene().DestroyImmediate(player->object());
  EXPECT_FALSE(PlayerBehaviour::instance);
  (void)second;
}

TEST_F(PlayerBehaviourTest, HitsWithinATenthOfASecondOfTheLastAcceptedOneAreIgnored) {
  RunFrames(12);  // past the guard measured from time 0
  struct Step {
    int framesBefore;  // frames run before the hit
    float damage;
    bool die;  // the player dies before this hit
    float yearAfter;
    const char* why;
  };
  // Traced: the effect goes to -2 and stays there through the hits at 0 and 3 frames. After 6
  // frames, 0.1 s, the guard has just run out, since it holds only while less than 0.1 s has
  // passed, and the effect becomes -4. Waits of 7 frames (0.117 s) then clear the guard for the
  // last two.
  const Step steps[] = {
      {0, 2, false, -2, "accepted"},
      {0, 2, false, -2, "same moment: ignored"},
      {3, 2, false, -2, "0.05 s later: ignored, and the guard does not move"},
      {3, 2, false, -4, "0.1 s after the accepted hit: accepted"},
      {7, -1, false, -5, "negative damage applies takenDamage (1)"},
      {7, 3, true, -5, "dead: ignored, but it counts for the guard"},
  };
  float lastAccepted = -1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    RunFrames(s.framesBefore);
    if (s.die) player->Die();
    // Read before the hit, because TakeDamage may overwrite it, and both the guard worked out
    // below and the expected time depend on the old value.
    const float before = player->lastDamageTime;
    player->TakeDamage(s.damage, {0, 0, 1});
    EXPECT_FLOAT_EQ(yearEffect(), s.yearAfter);
    const bool guarded = now() - before < PlayerBehaviour::kDamageGuardSeconds;
    EXPECT_FLOAT_EQ(player->lastDamageTime, guarded ? before : now());
    // Also set for the hit on the dead player: it costs no years, yet its time is taken, so the
    // final check expects that hit's time and not the one before.
    if (!guarded) lastAccepted = now();
  }
  EXPECT_FLOAT_EQ(player->lastDamageTime, lastAccepted);
}

TEST_F(PlayerBehaviourTest, ZeroDamageStillShowsTheYearMessageKnocksBackAndFlashes) {
  RunFrames(12);
  Material& skin = player->meshes[0]->material();
  const Color kept = skin.color;
  // If the skin were red to begin with, the colour checks below would pass without any flash.
  ASSERT_NE(kept, Color::red());

  player->TakeDamage(0, {0, 0, 1});
  EXPECT_FLOAT_EQ(yearEffect(), 0.0f);
  EXPECT_TRUE(player->isRed);
  EXPECT_TRUE(player->movementHandler->damageEnum) << "knock-back started";
  // Built with the same helper and format the message is expected to use, so the test follows a
  // change of wording but fails if a hit of zero shows no message.
  const std::string text = MessageManager::DamageYearMessage(
      Velka::Helpers::NumberExtensions::ToUnitString(0.0f, "0.0"));
  std::vector<TextLabel*> labels;
  scene().FindObjectsOfType(labels);
  const TextLabel* shown = nullptr;
  for (TextLabel* l : labels) {
    if (l->text() == text) shown = l;
  }
  ASSERT_NE(shown, nullptr) << "no message reading " << text;
  EXPECT_EQ(shown->color(), Color::red());
  EXPECT_EQ(shown->transform().parent(), &player->transform()) << "travels with the character";

  RunFrames(13);  // 0.2 s of blending in
  EXPECT_EQ(skin.color, Color::red());
  // This comes 13 frames, about 0.217 s, after the first hit, so the 0.1 s guard has run out and
  // cannot be what keeps the flash from starting over.
  player->TakeDamage(0, {0, 0, 1});  // a hit during the flash does not restart it
  RunFrames(30);                     // the hold and the way back
  EXPECT_EQ(skin.color, kept);
  EXPECT_FALSE(player->isRed);
}

TEST_F(PlayerBehaviourTest, DieStopsTheRunOnceAndHidesTheArms) {
  // The level gives the runner speed 0, so a speed must be set first for the stop to be seen.
  player->movementHandler->speed = 6;
  player->Die();
  EXPECT_TRUE(player->IsDead());
  EXPECT_EQ(player->movementHandler->speed, 0.0f);
  EXPECT_FALSE(player->anim->GetBool("isRunning"));
  EXPECT_EQ(player->anim->GetLayerWeight(1), 0.0f);
  for (const auto& r : player->closeRenderersOnDie) EXPECT_FALSE(r->enabled());
  EXPECT_TRUE(player->dieFX->isPlaying());

  // Set again on purpose: a second Die that repeated its work would bring it back to 0.
  player->movementHandler->speed = 6;
  player->Die();
  EXPECT_EQ(player->movementHandler->speed, 6.0f) << "a second call does nothing";
  // The player shares the targets' interface, but being touched by a player makes no sense for it,
  // so the call is refused with an exception instead of being ignored.
  EXPECT_THROW(player->OnPlayerTouched(), std::logic_error);
}

// Things on four of the layers stand within reach while the level has not started. The 30 frames
// last 0.5 s, well past the hit guard, so the guard cannot be the reason no year is lost.
TEST_F(PlayerBehaviourTest, NothingIsSensedBeforeTheLevelStarts) {
  TestTarget& block = MakeTarget("Block", 0.5f);
  TestGate& gate = MakeGate("Gate", 0.5f);
  MakeSphere("Obstacle", 0.5f, kObstacleLayer);
  MakeSphere("Finish", 0.5f, kFinishLayer);
  RunFrames(30);
  EXPECT_TRUE(block.touches.empty());
  EXPECT_EQ(gate.touches, 0);
  EXPECT_FALSE(player->isAttacking);
  EXPECT_FLOAT_EQ(yearEffect(), 0.0f);
  EXPECT_FALSE(player->isFinished);
}

TEST_F(PlayerBehaviourTest, TheChecksRunInOrderEveryStepUntilTheFinish) {
  std::vector<std::string> order;
  TestTarget& block = MakeTarget("Block", 0.5f);
  TestGate& gate = MakeGate("Gate", 0.5f);
  block.log = gate.log = &order;
  MakeSphere("Obstacle", 0.5f, kObstacleLayer);
  SceneObject& coin = MakeSphere("Coin", 0.5f, kPickupLayer);
  coin.AddComponent<Currency3D>();
  RunFrames(12);  // past the hit guard
  flow->StartLevel();

  // Steps of 0.02 s in frames of 1/60 s: 3 or 4 steps in 4 frames.
  RunFrames(4);
  // Four frames last 0.067 s, which holds at least three steps of 0.02 s, and a step writes one
  // touch and one gate: six entries or more, and an even number.
  ASSERT_GE(order.size(), 6u);
  ASSERT_EQ(order.size() % 2, 0u);
  for (size_t i = 0; i < order.size(); i += 2) {
    EXPECT_EQ(order[i], "Block") << "touches come first";
    EXPECT_EQ(order[i + 1], "Gate") << "then the gates, once per step";
  }
  EXPECT_FALSE(block.touches[0].playerHit) << "touches run before the obstacle check";
  EXPECT_FALSE(gate.hitBefore[0]) << "gates run before the obstacle check";
  EXPECT_FLOAT_EQ(yearEffect(), -1.0f) << "one obstacle hit: the guard holds the others";
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "Currency3D 'Coin'"))
      << "the pickup was taken (no currency owner in this level)";

  // The finish line crossed in a step whose touch and gate checks still ran.
  MakeSphere("Finish", 0.5f, kFinishLayer);
  // A frame is shorter than a step, so the next frame may hold no step at all; that is why the
  // test waits for the finish instead of running one frame. The first step with the finish sphere
  // in place adds one more pair, Block and Gate, and no further pair may follow.
  const size_t before = order.size();
  RunUntil([&] { return player->isFinished; });
  ASSERT_TRUE(player->isFinished);
  EXPECT_EQ(order.size(), before + 2) << "the step that crossed it ran all checks";
  EXPECT_FALSE(block.touches.back().playerFinished) << "touches ran before the finish check";
  RunFrames(10);
  EXPECT_EQ(order.size(), before + 2) << "nothing is sensed after the finish";
}

TEST_F(PlayerBehaviourTest, AGateStoodInReDerivesTheStatsOnEveryStep) {
  TestGate& gate = MakeGate("Gate", 0.5f);
  // The last argument is false, so the effects add up: each touch raises Power by 1. Damage keeps
  // level with the number of touches only if the player re-derives after the gates of the same
  // step; deriving before them would leave it one behind.
  gate.onTouch = [this] { stats->SetTempEffect(StatTypes::Power, 1, false); };
  MakeSphere("Bare gate collider", 0.5f, kGateLayer);      // no gate: skipped
  MakeTarget("Not a gate", 0.5f, 0.3f, kGateLayer, 0.1f);  // a target, not a gate: skipped
  const float before = player->damage;
  flow->StartLevel();
  RunFrames(10);
  // Ten frames last 0.167 s, which is 8 steps or so; 7 leaves room for where the first step falls.
  ASSERT_GE(gate.touches, 7);
  EXPECT_FLOAT_EQ(player->damage, before + static_cast<float>(gate.touches))
      << "each touch is followed by a re-derivation";
}

TEST_F(PlayerBehaviourTest, PassingARealGateRaisesTheStatForTheRun) {
  SceneObject& gate = SceneLoader(scene()).LoadPrefab("stat_gate");
  gate.transform().SetPosition({0, 0, 0.5f});
  auto* door = gate.GetComponent<DoorBehaviour>();
  // The type and value are set before the gate's first frame runs, so its own setup already finds
  // them.
  door->type = StatTypes::Rate;
  door->value = 5;
  RunFrames(1);
  flow->StartLevel();
  RunFrames(3);
  EXPECT_TRUE(door->touchedToDoor());
  // Rate 5 plus the gate's 5. The runner stands in the gate for more than one step, so 10 and not
  // 15 also shows that the gate gives its effect once.
  EXPECT_FLOAT_EQ(player->speed, 10.0f);
  EXPECT_FLOAT_EQ(player->attackDelay, 0.1f);
  EXPECT_TRUE(player->buffFX->isPlaying());
  EXPECT_FALSE(player->debuffFX->isPlaying());
}

TEST_F(PlayerBehaviourTest, TheNearestTargetByZIsPunchedNotTheNearestSurface) {
  // The big sphere's surface is nearer, but the small one stands nearer in z.
  TestTarget& big = MakeTarget("Big", 4.8f, 1.5f);
  TestTarget& small = MakeTarget("Small", 3.8f, 0.2f);
  flow->StartLevel();
  ASSERT_TRUE(RunUntil([&] { return !small.damages.empty() || !big.damages.empty(); }));
  EXPECT_EQ(small.damages.size(), 1u);
  EXPECT_TRUE(big.damages.empty());
  EXPECT_FLOAT_EQ(small.damages[0], player->damage);
  EXPECT_GT(glm::length(small.dirs[0]), 0.0f) << "the direction of the arm's last bone";
}

TEST_F(PlayerBehaviourTest, PunchTimingFollowsTheRate) {
  struct Case {
    float rate;
    float travel;  // launch to impact
    float back;    // impact to the arm's return, less the 0.05 s hold
  };
  // Doubling the Rate halves both times, while the hold at impact stays 0.05 s whatever the Rate.
  // At Rate 5 a punch thus takes 0.25 + 0.05 + 0.5 = 0.8 s after its wind-up.
  const Case cases[] = {{5, 0.25f, 0.5f}, {10, 0.125f, 0.25f}};
  // Progress moves in whole frames: it may pass 1 by up to one frame's advance, and the arm is
  // seen back one frame after progress reaches 0.
  constexpr float kTolerance = 1.5f / 60.0f;
  constexpr float kBackTolerance = 2.5f / 60.0f;
  TestTarget& target = MakeTarget("Target", 3.0f);
  flow->StartLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE("Rate " + std::to_string(c.rate));
    SetStat(StatTypes::Rate, c.rate);
    // A punch begun at the previous Rate may still be under way. Its hit must be over before the
    // records are cleared, or it would be taken for the impact of the punch being measured.
    ASSERT_TRUE(RunUntil([&] { return !player->isAttacking; }));
    target.damages.clear();
    target.damageTimes.clear();
    const bool right = player->isRightPunch;

    ASSERT_TRUE(RunUntil([&] { return player->isAttacking; }));
    // xFunc is empty during the wind-up and is set when the fist sets off, so this is the launch
    // and not the start of the attack, which the line above waits for.
    const std::optional<float> launch = RunUntil([&] { return bool(player->xFunc); });
    ASSERT_TRUE(launch);
    ASSERT_TRUE(RunUntil([&] { return !target.damageTimes.empty(); }));
    const float impact = target.damageTimes[0];
    const std::optional<float> back = RunUntil([&] { return !player->isAttacking; });
    ASSERT_TRUE(back);
    EXPECT_NEAR(impact - *launch, c.travel, kTolerance);
    EXPECT_NEAR(*back - impact - PlayerBehaviour::kImpactHoldSeconds, c.back, kBackTolerance);
    EXPECT_FALSE(player->xFunc) << "emptied when the arm is back";
    EXPECT_NE(player->isRightPunch, right) << "the next punch uses the other arm";
  }
}

// The period the bot plans with (PunchPeriodSeconds) is the one the punches keep, start to start,
// whichever of its parts is the longest.
TEST_F(PlayerBehaviourTest, PunchesStartOnePunchPeriodApart) {
  struct Case {
    const char* what;
    float rate;
    float attackRate;  // 0: as the rate derives it
  };
  const Case cases[] = {
      {"the punch's own run", 5, 0}, {"a quick rate", 20, 0}, {"the delay", 5, 0.5f}};
  // Each wait of the punch ends on a frame: the next start may come a few frames late.
  constexpr float kLateFrames = 4.0f / 60.0f;
  flow->StartLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStat(StatTypes::Rate, c.rate);
    // This has to come after SetStat, which re-derives the player's attributes from the Rate and
    // would overwrite a value set earlier.
    if (c.attackRate > 0) player->SetAttackRate(c.attackRate);
    const float period = player->PunchPeriodSeconds();
    ASSERT_GT(period, 0.0f);
    std::vector<float> starts;
    bool was = player->isAttacking;
    for (int i = 0; i < 600 && starts.size() < 3; ++i) {
      RunFrames(1);
      // A start is a change from resting to attacking between two frames. The time noted is the
      // player's own lastAttackTime, so the frame in which the change is noticed adds no error to
      // the interval.
      if (player->isAttacking && !was) starts.push_back(player->lastAttackTime);
      was = player->isAttacking;
    }
    ASSERT_EQ(starts.size(), 3u);
    const float apart = starts[2] - starts[1];  // the first may follow a punch of the last case
    EXPECT_GE(apart, period - 1e-4f);
    EXPECT_LE(apart, period + kLateFrames);
  }
  SetStat(StatTypes::Rate, 0);
  // Zero stands for no punching at all, so a caller must test for it and not read it as an
  // endlessly quick pace.
  EXPECT_EQ(player->PunchPeriodSeconds(), 0.0f) << "no pace, no punch";
}

TEST_F(PlayerBehaviourTest, AfterAnimationThePunchingArmReachesForTheAimPoint) {
  MakeTarget("Target", 3.0f);
  flow->StartLevel();
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right punch" : "left punch");
    // The arms alternate, so waiting for the wanted one takes at most a punch or so; a launched
    // punch is required because the arm does not reach during the wind-up.
    ASSERT_TRUE(RunUntil([&] { return bool(player->xFunc) && player->isRightPunch == right; }));
    RunFrames(3);  // under way
    ASSERT_TRUE(player->xFunc);
    const PlayerArm& punching = right ? *player->rightArm : *player->leftArm;
    const PlayerArm& other = right ? *player->leftArm : *player->rightArm;
    const glm::vec3 base = punching.armBone->position();
    // The bones are spread evenly from the arm's root towards the aim point, bone i at i/5 of the
    // way. The last of five has index 4 and so lies at 4/5 = 0.8, a little short of the point
    // itself; the first lies on the root.
    const glm::vec3 along = base + (player->targetPos - base) * 0.8f;  // the last of 5 bones
    EXPECT_LT(glm::distance(punching.armBones.back()->position(), along), 0.1f);
    EXPECT_LT(glm::distance(other.armBones.front()->position(), other.armBone->position()), 0.01f)
        << "the other arm lies along its animation";
    ASSERT_TRUE(RunUntil([&] { return !player->isAttacking; }));
  }
}

TEST_F(PlayerBehaviourTest, AirPunchesAlternateArmsAtTheRateAndLandNowhere) {
  flow->StartLevel();
  std::vector<bool> arms;
  std::vector<float> starts;
  bool was = false;
  // 240 frames are 4 s. At Rate 5 a punch takes at least 0.8 s, so three or more starts fit. With
  // no target in the level, the punches go to the dummy target at the far end of the reach.
  for (int i = 0; i < 240; ++i) {
    RunFrames(1);
    if (player->isAttacking && !was) {
      arms.push_back(player->isRightPunch);
      starts.push_back(player->lastAttackTime);
    }
    was = player->isAttacking;
  }
  ASSERT_GE(arms.size(), 3u);
  for (size_t i = 1; i < arms.size(); ++i) {
    EXPECT_NE(arms[i], arms[i - 1]);
    EXPECT_GE(starts[i] - starts[i - 1], player->attackDelay - 1e-4f);
  }
  EXPECT_FLOAT_EQ(player->dummyTarget->position().z,
                  player->transform().position().z + player->enemyRayLength);
}

TEST_F(PlayerBehaviourTest, OneQuerySeesFiveCollidersAndNoMore) {
  std::vector<TestTarget*> targets;
  for (int i = 0; i < 7; ++i) {
    // The spheres lie 0.05 apart in x, from 0 to 0.30, so all seven overlap within reach and the
    // count below is set by the query's limit, not by distance. Which five are seen is left open.
    targets.push_back(&MakeTarget("Block " + std::to_string(i), 0.5f, 0.3f, kBlockLayer,
                                  0.05f * static_cast<float>(i)));
  }
  RunFrames(12);  // past the hit guard
  flow->StartLevel();
  RunFrames(3);
  // Each step touches what its query saw: group the touches by the step's time.
  std::map<float, int> touchesPerStep;
  for (const TestTarget* t : targets) {
    // A float serves as the key because touches of one step read the same clock value and so
    // compare exactly equal.
    for (const TestTarget::Touch& touch : t->touches) ++touchesPerStep[touch.time];
  }
  ASSERT_FALSE(touchesPerStep.empty());
  for (const auto& [time, count] : touchesPerStep) EXPECT_EQ(count, 5) << "at " << time;
}

TEST_F(PlayerBehaviourTest, TheCoinMultiplierIsTheIncomeStatWithoutItsRunEffect) {
  SceneObject& o = scene().CreateObject("Currencies");
  auto& handler = o.AddComponent<CurrenciesHandler>();
  handler.currencies.emplace_back();
  handler.currencies.back().type = CurrencyTypes::Coins;
  // The handler must be in place before SetStat, because the re-derivation in there is what hands
  // the multiplier on. The result stays 2, the stat's own value, and does not become 7.
  CurrenciesHandler::Instance = &handler;
  SetStat(StatTypes::Income, 7);  // a gate's +5 on the stat's 2
  EXPECT_FLOAT_EQ(stats->GetTempEffect(StatTypes::Income), 5.0f);
  EXPECT_FLOAT_EQ(handler.Find(CurrencyTypes::Coins)->multiplier, 2.0f);
}

TEST_F(PlayerBehaviourTest, APunchGoesOnWhileItsTargetStaysHalfAUnitAheadOrMore) {
  struct Case {
    float ahead;  // where the target stands while the fist travels
    bool lands;
  };
  // The limit is inclusive: at exactly 0.5 the punch lands, at 0.45 it turns back.
  const Case cases[] = {{0.5f, true}, {0.45f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ahead " + std::to_string(c.ahead));
    TestTarget& target = MakeTarget("Target", 3.0f);
    flow->StartLevel();
    ASSERT_TRUE(RunUntil([&] { return bool(player->xFunc); }));
    const float z = player->transform().position().z;
    // Adding to z and taking it away again can round in float. At the limit itself a rounding
    // error would put the target on the wrong side, so the test stops here rather than fail in a
    // misleading way.
    ASSERT_EQ(z + c.ahead - z, c.ahead) << "the distance is exact";
    target.transform().SetPosition({0.0f, 1.0f, z + c.ahead});
    ASSERT_TRUE(RunUntil([&] { return !player->isAttacking; }, 120));
    EXPECT_EQ(target.damages.size(), c.lands ? 1u : 0u);
    // Each case makes its own target; one left behind would stand nearer than the next and be
    // punched in its place.
    scene().DestroyImmediate(target.object());
  }
}

TEST_F(PlayerBehaviourTest, TheDamageMessageStartsWhereTheFistIsNotAtTheTarget) {
  TestTarget& target = MakeTarget("Target", 1.5f);
  flow->StartLevel();
  ASSERT_TRUE(RunUntil([&] { return bool(player->xFunc); }));
  // The target backs away as the fist comes: the fist is a frame's step behind it.
  constexpr float kStep = 0.15f;
  // The loop also ends when the attack does, so a punch that never lands fails the size check
  // below instead of running for ever.
  while (target.damages.empty() && player->isAttacking) {
    const glm::vec3 p = target.transform().position();
    target.transform().SetPosition(p + glm::vec3(0.0f, 0.0f, kStep));
    RunFrames(1);
  }
  ASSERT_EQ(target.damages.size(), 1u);
  const std::string text =
      MessageManager::DamageMessage(Velka::Helpers::NumberExtensions::ToUnitString(player->damage));
  std::vector<TextLabel*> labels;
  scene().FindObjectsOfType(labels);
  const TextLabel* shown = nullptr;
  for (TextLabel* l : labels) {
    if (l->text() == text) shown = l;
  }
  ASSERT_NE(shown, nullptr) << "no message reading " << text;
  // Up and back from the fist; its drift has begun this frame (a few hundredths).
  const glm::vec3 offset(0.0f, 1.0f, -0.5f);
  const glm::vec3 at = shown->transform().position();
  // The fist and the target are about one step of 0.15 apart at impact. Half a step, 0.075,
  // therefore tells the two possible starting points apart while leaving room for the drift.
  EXPECT_LT(glm::distance(at, player->targetPos + offset), kStep / 2);
  EXPECT_GT(glm::distance(at, target.transform().position() + offset), kStep / 2);
}

TEST_F(PlayerBehaviourTest, APunchTurnsBackWithoutDamageWhenItsTargetLeavesTheReach) {
  TestTarget& target = MakeTarget("Target", 3.0f);
  flow->StartLevel();
  ASSERT_TRUE(RunUntil([&] { return bool(player->xFunc); }));
  // Only the collider is switched off: the object and its TestTarget live on, so a punch that
  // still landed would be recorded.
  target.GetComponent<SphereCollider>()->SetEnabled(false);
  ASSERT_TRUE(RunUntil([&] { return !player->isAttacking; }, 60));
  EXPECT_TRUE(target.damages.empty());
}

TEST_F(PlayerBehaviourTest, ANonPositiveRateNeverStartsAPunch) {
  MakeTarget("Target", 3.0f);
  flow->StartLevel();
  for (float rate : {0.0f, -1.0f}) {
    SCOPED_TRACE("Rate " + std::to_string(rate));
    SetStat(StatTypes::Rate, rate);
    // Both values are read after the Rate has changed and before any frame runs. A punch that
    // began and ended within the 120 frames would leave isAttacking false but change these two.
    const float lastStart = player->lastAttackTime;
    const bool arm = player->isRightPunch;
    RunFrames(120);
    EXPECT_FALSE(player->isAttacking);
    EXPECT_FALSE(player->currentAttack);
    EXPECT_EQ(player->lastAttackTime, lastStart) << "no punch started, not even one that ends";
    EXPECT_EQ(player->isRightPunch, arm);
  }
}

TEST_F(PlayerBehaviourTest, APunchWhosePaceFallsToZeroOrBelowEndsAtOnce) {
  struct Case {
    float rate;
    const char* phase;
  };
  const Case cases[] = {
      {0, "wind-up"}, {-2, "wind-up"}, {0, "travel"}, {-2, "travel"}, {0, "return"}};
  TestTarget& target = MakeTarget("Target", 3.0f);
  flow->StartLevel();
  const float authoredDelay = player->punchAnimDelay;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phase) + ", Rate " + std::to_string(c.rate));
    const bool windUp = std::string(c.phase) == "wind-up";
    // A long wind-up, so that a wait worked out at the start would still be running.
    player->punchAnimDelay = windUp ? 0.5f : authoredDelay;
    // The previous case left the Rate at 0 or below, where no punch starts, so it goes back to 5
    // first. The wind-up length is set before that, since it must be in place when the next punch
    // begins.
    SetStat(StatTypes::Rate, 5);
    ASSERT_TRUE(RunUntil([&] { return !player->isAttacking; }));
    const size_t landed = target.damages.size();
    if (windUp) {
      ASSERT_TRUE(RunUntil([&] { return player->isAttacking; }));
      RunFrames(2);
      ASSERT_TRUE(player->isAttacking && !player->xFunc) << "still winding up";
    } else {
      ASSERT_TRUE(RunUntil([&] { return bool(player->xFunc); }));
    }
    if (std::string(c.phase) == "return") {
      ASSERT_TRUE(RunUntil([&] { return target.damages.size() > landed; }));
      // Five frames are 0.083 s, past the 0.05 s hold and well inside the 0.5 s return, so the
      // Rate drops while the arm is on its way back.
      RunFrames(5);
    }
    // Read before the Rate changes, because the end of the punch passes the turn to the other arm,
    // even when the punch is cut short.
    const bool right = player->isRightPunch;
    SetStat(StatTypes::Rate, c.rate);
    RunFrames(1);
    EXPECT_FALSE(player->isAttacking) << "the arm is back";
    EXPECT_FALSE(player->xFunc);
    EXPECT_NE(player->isRightPunch, right);
    // In the return case the blow has landed already, after landed was read, so the count is
    // higher there by design.
    if (std::string(c.phase) != "return") {
      EXPECT_EQ(target.damages.size(), landed);
    }
  }
}

TEST_F(PlayerBehaviourTest, TheFinishRunKeepsPunchingAndEndsAfterTheFirstTouch) {
  SceneObject& area = scene().CreateObject("FinishArea");
  FinishHandler& finish = area.AddComponent<FinishHandler>();
  // The area is left unturned at the origin, so its local z equals the world z and the record can
  // be compared with the runner's position directly.
  finish.highScore = &scene().CreateObject("Marker", &area.transform()).transform();
  SceneObject& camera = scene().CreateObject("EndRunCam");
  camera.SetActive(false);
  player->finishHandler = &finish;
  player->endRunCam = &camera;
  MakeSphere("Finish", 0.5f, kFinishLayer);
  TestTarget& target = MakeTarget("Target", 3.0f);
  RunFrames(1);  // the marker's first frame
  flow->StartLevel();

  ASSERT_TRUE(RunUntil([&] { return player->isFinished; }));
  EXPECT_TRUE(camera.activeSelf());
  ASSERT_TRUE(RunUntil([&] { return !target.damages.empty(); })) << "punches go on";
  EXPECT_TRUE(player->movementHandler->enabled());

  Transform& runner = player->movementHandler->transform();
  // The runner has no speed of its own here, so it is moved by hand; the character is its child
  // and goes with it to z 1, still well short of the target at 3.
  runner.SetPosition({0, 0, 1});
  RunFrames(1);
  EXPECT_FLOAT_EQ(finish.highScorePos.z, 1.0f) << "the record follows the character";

  // The target now stands 0.6 ahead of the runner at z 1, and its radius of 0.3 brings its surface
  // to 0.3 ahead.
  target.transform().SetPosition({0, 1, 1.6f});  // into the touch sphere
  RunFrames(1);
  EXPECT_TRUE(player->movementHandler->enabled()) << "the win comes the frame after the touch";
  RunFrames(1);
  EXPECT_FALSE(player->movementHandler->enabled());
  EXPECT_FALSE(player->anim->GetBool("isRunning"));
  EXPECT_EQ(player->anim->GetLayerWeight(1), 0.0f);
  EXPECT_TRUE(target.touches.empty()) << "touches are not passed on after the finish";
}

}  // namespace
