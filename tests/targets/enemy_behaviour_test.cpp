// EnemyBehaviour: activation by distance, the sway, sight through the player layer and its two
// slots, alternating arms, a fist that turns back when the character leaves the fan, the stun,
// death with its text and coin pickup, the contact hit, the fan's debug lines, and the player's
// year falling when an enemy punches it. The authored enemy prefab against a stand-in character
// with a body collider, on Bullet.
#include "targets/enemy_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/debug_shapes.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_label.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "progression/stats/stats_handler.h"
#include "run/player_behaviour.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

/// The character as an enemy sees it: a body collider on the player layer and a hit point.
class SightCharacter : public platform::Component, public IRunCharacter {
 public:
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return hitPos.get(); }
  platform::Collider* Collider() const override { return GetComponent<platform::Collider>(); }
  bool IsDead() const override { return dead; }
  float hp() const override { return 0; }
  void TakeDamage(float damage, glm::vec3) override {
    hits.push_back(damage);
    hitFrames.push_back(platform::Engine::Current().clock().frameCount());
  }
  void OnPlayerTouched() override {}
  void OnStatChanges(bool) override {}
  void Describe(platform::Fields& f) override {
    Component::Describe(f);
    f.Field("HitPos", hitPos);
  }

  platform::Ref<platform::Transform> hitPos;
  bool dead = false;
  std::vector<float> hits;
  std::vector<long long> hitFrames;
};

/// A character standing at z on the player layer (or another layer).
std::string Character(float z, const char* layer = "player") {
  return std::string(R"({"id": "character", "name": "Character", "layer": ")") + layer +
         R"(", "position": [0, 0, )" + std::to_string(z) + R"(],
      "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 2,
                                                              "center": [0, 1, 0]}},
                     {"type": "SightCharacter", "fields": {"HitPos": "#character/HitPos"}}],
      "children": [{"name": "HitPos", "position": [0, 1.2, 0]}]})";
}

/// The authored enemy at (0, 0, z) with `fields` over its EnemyBehaviour's.
std::string Enemy(float z, const std::string& fields) {
  return R"({"prefab": "enemy", "id": "enemy", "position": [0, 0, )" + std::to_string(z) +
         R"(], "overrides": {"@EnemyBehaviour": {)" + fields + "}}}";
}

// Standing still, so only what a case changes moves it.
constexpr const char* kStill =
    R"("zSpeed": 0, "xSpeed": 0, "xRange": 0, "activationDistance": 100)";

class EnemyTest : public TargetsTest {
 protected:
  EnemyTest() {
    platform::TypeRegistry::Get().RegisterComponent<SightCharacter>("SightCharacter");
    engine->AddSystem(std::make_unique<platform::BulletWorld>());
  }

  /// An enemy at z = 0 and the character `gap` behind it (towards −z), and the first frame.
  EnemyBehaviour& LoadPair(float gap, const std::string& fields, const char* layer = "player",
                           const std::string& extra = "") {
    Load((extra.empty() ? "" : extra + ",") + Character(-gap, layer) + "," + Enemy(0, fields));
    return Only<EnemyBehaviour>();
  }
  SightCharacter& character() { return Only<SightCharacter>(); }

  /// Frames until the enemy's punch is over (at most `limit`); how many ran.
  int RunUntilIdle(EnemyBehaviour& e, int limit = 240) {
    int n = 0;
    while (e.isAttacking && n < limit) {
      RunFrames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(EnemyTest, TheAuthoredEnemyFacesTheLaneBehindItWithItsPartsWired) {
  EnemyBehaviour& e = LoadPair(20, kStill);
  EXPECT_NEAR(e.transform().forward().z, -1.0f, 1e-5f) << "it looks towards the character";
  EXPECT_EQ(e.object().layer(), 9) << "on the enemy layer the player punches";
  ASSERT_TRUE(e.HitPos() && e.Collider() && e.checkPos && e.hpText && e.dieFX && e.anim);
  EXPECT_LT(e.checkPos->position().z, e.transform().position().z) << "the fan starts in front";
  ASSERT_TRUE(e.rightArm && e.leftArm);
  EXPECT_EQ(e.BoneCount(), 5);
  EXPECT_EQ(e.leftArm->armBones.size(), 5u);
  EXPECT_EQ(e.rightArm->scales.size(), 5u) << "both arms made ready on the first frame";
  EXPECT_EQ(e.leftArm->scales.size(), 5u);
  EXPECT_EQ(e._renderers.size(), 21u) << "body, legs, both arm chains and gloves";
  EXPECT_EQ(e.hpText->text(), "30");
}

TEST_F(EnemyTest, TheAuthoredEnemyLooksApartFromTheRunnerPartByPart) {
  EnemyBehaviour& e = LoadPair(20, kStill);
  platform::SceneObject& runner = platform::SceneLoader(scene()).LoadPrefab("player_character");
  // What a glance takes in: the shirt, the trousers, the head and the gloves.
  for (const char* part :
       {"Hips/Spine/Chest/ChestMesh", "Hips/HipsMesh", "Hips/LeftUpperLeg/LeftUpperLegMesh",
        "Hips/Spine/Chest/UpperChest/Neck/Head/HeadMesh", "RightArmRig/RightArmBone4/Fist0",
        "LeftArmRig/LeftArmBone4/LeftFist"}) {
    SCOPED_TRACE(part);
    auto look = [&](platform::SceneObject& o) {
      platform::Transform* t = o.transform().Find(part);
      EXPECT_NE(t, nullptr);
      const auto* r = t ? t->object().GetComponent<platform::MeshRenderer>() : nullptr;
      EXPECT_TRUE(r && r->materialCount());
      return r && r->materialCount() ? *r->materials()[0] : platform::Material{};
    };
    const platform::Material mine = look(e.object()), theirs = look(runner);
    EXPECT_TRUE(mine.color != theirs.color || mine.mainTexture != theirs.mainTexture);
  }
}

TEST_F(EnemyTest, WakesOnlyWithinItsActivationDistance) {
  const struct {
    const char* name;
    float enemyZ, characterZ, activation;
    bool walks;
  } cases[] = {
      {"far ahead", 20, 0, 15, false},
      {"within reach", 10, 0, 15, true},
      {"exactly at the distance is not below it", 15, 0, 15, false},
      {"behind the character counts as near", -3, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    Load(Character(c.characterZ) + "," +
         Enemy(c.enemyZ, R"("zSpeed": -3, "xSpeed": 0, "xRange": 0, "enemyRayLength": 0,
                            "activationDistance": )" +
                             std::to_string(c.activation)));
    EnemyBehaviour& e = Only<EnemyBehaviour>();
    RunFrames(29);  // 30 frames with the first
    const float moved = c.enemyZ - e.transform().position().z;
    if (c.walks) {
      EXPECT_NEAR(moved, 3.0f * 30.0f / 60.0f, 1e-3f);
    } else {
      EXPECT_FLOAT_EQ(moved, 0.0f);
      EXPECT_FLOAT_EQ(e.moveTimer, 0.0f);
    }
  }
}

TEST_F(EnemyTest, SwaysBetweenItsEdgesAndBlendsTowardsItsWay) {
  const struct {
    const char* name;
    float xSpeed, xRange, seconds, x;
  } cases[] = {
      {"no sway stands at the near edge", 0, 2, 1, -2},
      {"half a pass a second: the far edge after 2 s", 0.5f, 2, 2, 2},
      {"and back after 4 s", 0.5f, 2, 4, -2},
      {"the middle after 1 s", 0.5f, 2, 1, 0},
      {"a negative rate starts on the other side", -0.5f, 2, 0.5f, 1},
      {"and crosses the same way", -0.5f, 2, 2, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    EnemyBehaviour& e =
        LoadPair(20, R"("zSpeed": 0, "enemyRayLength": 0, "activationDistance": 100, "xSpeed": )" +
                         std::to_string(c.xSpeed) + R"(, "xRange": )" + std::to_string(c.xRange));
    RunFrames(static_cast<int>(c.seconds * 60.0f + 0.5f) - 1);  // the first frame walked too
    EXPECT_NEAR(e.transform().position().x, c.x, 1e-3f);
  }

  // The first step jumps from the start to the near edge (−x) while walking at −z: the blend
  // goes 0.4 of the way to (−1, 1). The next heads for +x: 0.4 of the way from there to (1, 1).
  scene().UnloadLevel();
  EnemyBehaviour& e = LoadPair(20, R"("zSpeed": -1, "xSpeed": 1, "xRange": 1,
                                      "enemyRayLength": 0, "activationDistance": 100)");
  EXPECT_NEAR(e.lastAnimBlendTree.x, -0.4f, 1e-6f);
  EXPECT_NEAR(e.lastAnimBlendTree.y, 0.4f, 1e-6f);
  RunFrames(1);
  EXPECT_NEAR(e.lastAnimBlendTree.x, 0.16f, 1e-6f);
  EXPECT_NEAR(e.lastAnimBlendTree.y, 0.64f, 1e-6f);
  EXPECT_NEAR(e.anim->GetFloat("x"), 0.16f, 1e-6f);
  EXPECT_NEAR(e.anim->GetFloat("y"), 0.64f, 1e-6f);
  EXPECT_FALSE(e.anim->GetBool("isRunning")) << "xSpeed + zSpeed is 0";
}

TEST_F(EnemyTest, SeesTheCharacterOnlyThroughThePlayerLayer) {
  const struct {
    const char* name;
    const char* mask;
    const char* characterLayer;
    float gap;
    int seen;  // colliders in the buffer
  } cases[] = {
      {"in the fan: every ray hits, two slots fill", R"(["player"])", "player", 1.5f, 2},
      {"mask without the player layer", R"(["enemy", "block"])", "player", 1.5f, 0},
      {"empty mask", "[]", "player", 1.5f, 0},
      {"character on another layer", R"(["player"])", "block", 1.5f, 0},
      {"beyond the rays' length", R"(["player"])", "player", 4.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    EnemyBehaviour& e =
        LoadPair(c.gap, std::string(kStill) + R"(, "playerLayer": )" + c.mask, c.characterLayer);
    EXPECT_EQ(e.Sight(), c.seen);
    EXPECT_EQ(e.isAttacking, c.seen > 0) << "a punch starts once it sees the character";
    if (c.seen > 0) {
      EXPECT_EQ(e.buffer[0], character().Collider());
      EXPECT_EQ(e.buffer[1], character().Collider()) << "one collider, once per ray";
    }
  }
}

TEST_F(EnemyTest, PunchesAlternateArmsAndLandOnTheCharacter) {
  EnemyBehaviour& e = LoadPair(1.5f, kStill);
  PlayerArm& right = *e.rightArm;
  PlayerArm& left = *e.leftArm;
  const glm::vec3 aim = character().HitPos()->position();
  auto reach = [&](PlayerArm& arm) { return glm::distance(arm.armBones.back()->position(), aim); };

  std::vector<bool> arms;
  for (int punch = 0; punch < 3; ++punch) {
    ASSERT_TRUE(e.isAttacking) << "punch " << punch;
    const bool isRight = e.isRightPunch;
    arms.push_back(isRight);
    RunFrames(9);  // the strike takes 10 frames at punchSpeed 1.5
    PlayerArm& punching = isRight ? right : left;
    PlayerArm& other = isRight ? left : right;
    EXPECT_LT(reach(punching), 0.5f) << "punch " << punch;
    EXPECT_GT(reach(other), reach(punching) + 0.3f) << "the other arm stays down";
    RunUntilIdle(e);
    EXPECT_EQ(character().hits.size(), static_cast<size_t>(punch + 1));
    EXPECT_FALSE(e.xFunc) << "the side curve goes with the punch";
    RunFrames(1);  // the next one starts as soon as it sees the character again
  }
  EXPECT_EQ(arms, (std::vector<bool>{true, false, true}));
  for (float hit : character().hits) EXPECT_FLOAT_EQ(hit, e.damage);
}

TEST_F(EnemyTest, AStrikeCutShortDealsNoDamageAndTheArmComesBack) {
  const struct {
    const char* name;
    bool leaves;  // the character steps out of the fan; else the enemy dies
    int leastFrames, mostFrames;
  } cases[] = {
      // It turns at t = 0.5 and comes back at a quarter of the strike's pace: about 20 frames.
      {"the character leaves the fan", true, 19, 22},
      // It strikes on to the end (6 frames), holds 0.05 s, then comes back from t = 1 (40).
      {"the enemy dies mid-strike", false, 48, 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    EnemyBehaviour& e = LoadPair(1.5f, std::string(kStill) + R"(, "maxHP": 5)");
    ASSERT_TRUE(e.isAttacking);
    RunFrames(3);
    if (c.leaves) {
      character().transform().SetPosition({3, 0, -1.5f});
    } else {
      e.TakeDamage(5, {});
      ASSERT_TRUE(e.IsDead());
    }
    const int frames = RunUntilIdle(e);
    EXPECT_TRUE(character().hits.empty());
    EXPECT_FALSE(e.isRightPunch) << "the next punch still uses the other arm";
    EXPECT_GE(frames, c.leastFrames);
    EXPECT_LE(frames, c.mostFrames);
  }
}

TEST_F(EnemyTest, AHitStunsForAFifthOfASecondAndANewHitRestartsIt) {
  // Out of sight, walking: a stun shows as frames without steps.
  EnemyBehaviour& e = LoadPair(20, R"("zSpeed": -6, "xSpeed": 0, "xRange": 0, "maxHP": 10,
                                                "activationDistance": 100)");
  auto z = [&] { return e.transform().position().z; };
  e.TakeDamage(1, {});
  EXPECT_TRUE(e.isStunned);
  const float stunnedAt = z();
  RunFrames(6);  // 0.1 s
  EXPECT_FLOAT_EQ(z(), stunnedAt) << "a stunned enemy does not walk";
  e.TakeDamage(1, {});  // restarts: 0.2 s from now
  RunFrames(9);         // 0.25 s after the first hit
  EXPECT_TRUE(e.isStunned);
  EXPECT_FLOAT_EQ(z(), stunnedAt);
  RunFrames(4);
  EXPECT_FALSE(e.isStunned);
  RunFrames(1);
  EXPECT_LT(z(), stunnedAt);
  EXPECT_FLOAT_EQ(e.hp(), 8.0f);
}

TEST_F(EnemyTest, AStunnedEnemyStartsNoPunchButARunningOneLands) {
  // Stunned before it sees the character: no punch while the stun lasts.
  EnemyBehaviour& e = LoadPair(20, std::string(kStill) + R"(, "maxHP": 10)");
  e.TakeDamage(1, {});
  character().transform().SetPosition({0, 0, -1.5f});
  RunFrames(6);
  EXPECT_FALSE(e.isAttacking) << "stunned: no punch starts";
  RunFrames(10);
  EXPECT_TRUE(e.isAttacking) << "the stun is over";

  // A hit mid-strike stuns, and the punch goes on to land.
  RunFrames(3);
  e.TakeDamage(1, {});
  EXPECT_TRUE(e.isStunned);
  RunUntilIdle(e);
  EXPECT_EQ(character().hits.size(), 1u);
}

TEST_F(EnemyTest, DiesBelowOneHealthShowingTheRoundedHealthFirst) {
  const struct {
    const char* name;
    float maxHP;
    std::vector<float> hits;
    const char* text;
    bool dead;
  } cases[] = {
      {"untouched shows its whole health", 30, {}, "30", false},
      {"a half rounds away from zero", 2.5f, {}, "3", false},
      {"exactly 1 left lives", 10, {9}, "1", false},
      {"0.6 left dies, showing 1", 10, {9.4f}, "1", true},
      {"below zero shows no minus zero", 10, {10.4f}, "0", true},
      {"a hit after death changes nothing", 10, {10, 5}, "0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    EnemyBehaviour& e =
        LoadPair(20, std::string(kStill) + R"(, "maxHP": )" + std::to_string(c.maxHP));
    for (float hit : c.hits) e.TakeDamage(hit, {});
    EXPECT_EQ(e.hpText->text(), c.text);
    EXPECT_EQ(e.IsDead(), c.dead);
    EXPECT_EQ(e.hpText->object().activeSelf(), !c.dead) << "the text hides with the death";
    EXPECT_EQ(e.Collider()->enabled(), !c.dead);
    ASSERT_FALSE(e._renderers.empty());
    for (const auto& r : e._renderers) EXPECT_EQ(r->enabled(), !c.dead);
    if (c.dead) {
      EXPECT_FLOAT_EQ(e.hp(), c.maxHP - c.hits[0]) << "the hit after death was ignored";
      EXPECT_TRUE(e.dieFX->isPlaying());
      EXPECT_TRUE(e.anim->GetBool("die"));
      EXPECT_FALSE(e.anim->GetBool("takeDamage"));
    }
  }
}

/// Paths of the objects under `t` (itself included) that still draw: an enabled renderer or
/// text on an active object.
void CollectDrawn(const platform::Transform& t, const std::string& path,
                  std::vector<std::string>& out) {
  const platform::SceneObject& o = t.object();
  const auto* r = o.GetComponent<platform::Renderer>();
  const auto* text = o.GetComponent<platform::TextLabel>();
  if ((r && r->isActiveAndEnabled()) || (text && text->isActiveAndEnabled())) out.push_back(path);
  for (int i = 0; i < t.childCount(); ++i) {
    const platform::Transform& child = *t.GetChild(i);
    CollectDrawn(child, path + "/" + child.object().name(), out);
  }
}

TEST_F(EnemyTest, ADeadEnemyLeavesNothingDrawnArmsIncluded) {
  const struct {
    const char* name;
    float gap;  // the character's distance behind the enemy
  } cases[] = {
      {"killed while idle", 20.0f},
      {"killed with its arm stretched out", 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    EnemyBehaviour& e = LoadPair(c.gap, std::string(kStill) + R"(, "maxHP": 5)");
    RunFrames(3);
    EXPECT_EQ(e.isAttacking, c.gap < 2.0f);
    std::vector<std::string> drawn;
    CollectDrawn(e.transform(), e.object().name(), drawn);
    ASSERT_FALSE(drawn.empty()) << "alive, it is seen";
    e.TakeDamage(5, {});
    // Through the death pose and the return of a punch in flight.
    for (int frame = 0; frame < 90; ++frame) {
      RunFrames(1);
      drawn.clear();
      CollectDrawn(e.transform(), e.object().name(), drawn);
      ASSERT_TRUE(drawn.empty()) << drawn.front() << " still drawn " << frame << " frames on";
    }
  }
}

TEST_F(EnemyTest, DropsACoinPickupWorthItsReward) {
  const std::string money =
      std::string(kCurrencies) + R"(, {"prefab": "coin_pickup", "id": "pickup", "active": false})";
  EnemyBehaviour& e =
      LoadPair(20, std::string(kStill) + R"(, "maxHP": 5, "reward": 23)", "player", money);
  auto& handler = Only<CurrenciesHandler>();
  handler.Find(CurrencyTypes::Coins)->currency3DTemplate =
      scene().FindObjectOfType<Currency3D>(true);
  e.transform().SetPosition({1, 0, 4});
  e.TakeDamage(5, {});
  ASSERT_TRUE(e.IsDead());

  std::vector<Currency3D*> pickups;
  scene().FindObjectsOfType(pickups);  // active ones: the template stays off
  ASSERT_EQ(pickups.size(), 1u);
  Currency3D& dropped = *pickups[0];
  EXPECT_EQ(dropped.amount, 23);
  EXPECT_EQ(dropped.type, CurrencyTypes::Coins);
  EXPECT_EQ(dropped.transform().position(), glm::vec3(1, 0, 4));
  EXPECT_EQ(handler.Get3DCurrency(CurrencyTypes::Coins)->amount, 1) << "the template is kept";

  dropped.GetTaken();
  for (int i = 0; i < 300 && handler.flightsInAir() > 0; ++i) RunFrames(1);
  EXPECT_EQ(handler.GetAmount(CurrencyTypes::Coins), 23);
}

TEST_F(EnemyTest, ContactHitsTheCharacterOnceAndNotWhenDead) {
  EnemyBehaviour& e = LoadPair(20, std::string(kStill) + R"(, "damage": 3, "maxHP": 5)");
  e.OnPlayerTouched();
  e.OnPlayerTouched();
  EXPECT_EQ(character().hits, (std::vector<float>{3}));

  scene().UnloadLevel();
  EnemyBehaviour& dead = LoadPair(20, std::string(kStill) + R"(, "maxHP": 5)");
  dead.TakeDamage(5, {});
  dead.OnPlayerTouched();
  EXPECT_TRUE(character().hits.empty());
  EXPECT_FALSE(dead.touchedOnce);
}

TEST_F(EnemyTest, ADeadCharacterOrANonPositivePaceStartsNoPunch) {
  EnemyBehaviour& e = LoadPair(20, std::string(kStill) + R"(, "punchSpeed": 0)");
  character().transform().SetPosition({0, 0, -1.5f});
  RunFrames(3);
  EXPECT_GT(e.Sight(), 0);
  EXPECT_FALSE(e.isAttacking);
  EXPECT_TRUE(e.isRightPunch) << "no punch was thrown";

  // A pace lost mid-strike brings the arm back at once.
  e.punchSpeed = 1.5f;
  RunFrames(1);
  ASSERT_TRUE(e.isAttacking);
  e.punchSpeed = 0;
  RunFrames(1);
  EXPECT_FALSE(e.isAttacking);
  EXPECT_TRUE(character().hits.empty());

  character().dead = true;
  e.punchSpeed = 1.5f;
  RunFrames(3);
  EXPECT_FALSE(e.isAttacking) << "a dead character is left alone";
}

TEST_F(EnemyTest, DrawsItsSightFanInRed) {
  EnemyBehaviour& e =
      LoadPair(20, std::string(kStill) + R"(, "enemyRayDense": 4, "enemyRayAngle": 90)");
  engine->SetDebugShapes(true);
  platform::DebugShapes::Clear();
  e.OnDrawDebug();
  const auto& lines = platform::DebugShapes::lines();
  ASSERT_EQ(lines.size(), 5u) << "both edges of the fan";
  const glm::vec3 from = e.checkPos->position();
  const float length = e.enemyRayLength;
  const float s = std::sqrt(0.5f);
  const glm::vec3 first = from + glm::vec3(s, 0, -s) * length;  // back turned by −45° about up
  const glm::vec3 last = from + glm::vec3(-s, 0, -s) * length;
  EXPECT_NEAR(glm::distance(lines.front().to, first), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(lines[2].to, from + glm::vec3(0, 0, -length)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(lines.back().to, last), 0.0f, 1e-4f);
  for (const auto& l : lines) {
    EXPECT_EQ(l.from, from);
    EXPECT_EQ(l.color, platform::Color::red());
  }
}

// The enemy against the authored player: a landed punch costs the player years.
class EnemyPunchesPlayerTest : public testing_support::EngineFixture {
 protected:
  EnemyPunchesPlayerTest() { engine->AddSystem(std::make_unique<platform::BulletWorld>()); }
};

TEST_F(EnemyPunchesPlayerTest, ThePlayersYearFallsByTheEnemysDamage) {
  platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [
      {"id": "flow", "name": "Flow", "components": [{"type": "LevelState"}]},
      {"id": "stats", "name": "Stats",
       "components": [{"type": "StatsHandler", "fields": {"statsDB": "stats"}}]},
      {"id": "runner", "name": "Runner", "layer": "player", "position": [0, 0, -1.5],
       "components": [{"type": "MovementHandler", "fields": {
         "player": "#character", "speed": 0, "damageDuration": 0.35, "damageSpeed": 9,
         "damageCurve": [{"time": 0, "value": 0, "inSlope": 1, "outSlope": 1},
                         {"time": 1, "value": 1, "inSlope": 1, "outSlope": 1}]}}],
       "children": [{"prefab": "player_character", "id": "character", "name": "Character",
                     "layer": "player"}]},
      {"prefab": "enemy", "id": "enemy",
       "overrides": {"@EnemyBehaviour": {"zSpeed": 0, "xSpeed": 0, "xRange": 0, "damage": 2}}}]})",
                                               "enemy_player_level.json");
  auto* stats = Velka::Stats::StatsHandler::GetInstance();
  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  ASSERT_TRUE(stats && player);
  RunFrames(1);
  const float yearBefore =
      stats->GetStatValue(StatTypes::Year) + stats->GetTempEffect(StatTypes::Year);
  EnemyBehaviour& e = *scene().FindObjectOfType<EnemyBehaviour>();
  ASSERT_TRUE(e.isAttacking) << "the enemy sees the player's body";
  for (int i = 0; i < 120 && e.isAttacking; ++i) RunFrames(1);
  EXPECT_FLOAT_EQ(stats->GetTempEffect(StatTypes::Year), -2.0f);
  EXPECT_FLOAT_EQ(stats->GetStatValue(StatTypes::Year) + stats->GetTempEffect(StatTypes::Year),
                  yearBefore - 2.0f);
}

// The picture scene: the standing runner and an enemy just ahead, with the level already started.
class EnemySceneTest : public testing_support::EngineFixture {
 protected:
  EnemySceneTest() { app::WireEngine(*engine); }
};

TEST_F(EnemySceneTest, TheEnemyAheadPunchesTheRunnerAndTheRunnerPunchesBack) {
  const int index = testing_support::BuildIndexOf(*engine, "scenes/enemy_test.json");
  ASSERT_GE(index, 0) << "the picture scene is listed in the build";
  engine->LoadSceneImmediate(index);
  auto* stats = Velka::Stats::StatsHandler::GetInstance();
  EnemyBehaviour* e = scene().FindObjectOfType<EnemyBehaviour>();
  ASSERT_TRUE(stats && e && PlayerBehaviour::instance);
  RunFrames(1);
  ASSERT_TRUE(e->isAttacking) << "the runner is in the fan from the start";
  const float fullHp = e->hp();
  // The runner's first punch is slow at the table's level-0 Rate: about 70 frames to land.
  RunFrames(120);
  EXPECT_LT(stats->GetTempEffect(StatTypes::Year), 0.0f) << "the runner lost years";
  EXPECT_LT(e->hp(), fullHp) << "and punched the enemy";
  EXPECT_FALSE(e->IsDead());
}

}  // namespace
}  // namespace target_tests
