// BlockBehaviour: death below 1 health, thresholds in array order and once each, hits of 0,
// regeneration and its bounds, the health bar, the touch, thrown pieces and spawned coins.
#include "targets/block_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bullet/bullet_world.h"
#include "platform/core/routine_scheduler.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

using platform::Log;

/// A block with a collider, a hit point and a health bar; `fields` are more BlockBehaviour fields.
std::string Block(const std::string& fields) {
  // `fields` must hold at least one member, since the text before it ends in a comma. The hit
  // point is a child at (0, 1, -1), so it moves with the block.
  return R"({"id": "block", "name": "Block", "components": [
      {"type": "BoxCollider"},
      {"type": "BlockBehaviour", "fields": {"Collider": "#block", "HitPos": "#hit",
                                            "hpSlider": "#slider", )" +
         fields + R"(}}],
    "children": [
      {"id": "hit", "name": "Hit", "position": [0, 1, -1]},
      {"id": "bar", "name": "Bar", "children": [
        {"id": "slider", "name": "Slider", "active": false,
         "components": [{"type": "Slider", "fields": {"value": 1}}]}]}]})";
}

/// An authored call of the recorder's Note(n).
std::string Note(int n) {
  return R"({"target": "#rec@Recorder", "method": "Note", "args": [)" + std::to_string(n) + "]}";
}

class BlockTest : public TargetsTest {
 protected:
  // The reference lasts only as long as the level: a test that unloads and loads again has to
  // fetch a new one.
  BlockBehaviour& LoadBlock(const std::string& fields) {
    Load(std::string(kRecorder) + "," + kCharacter + "," + Block(fields));
    return Only<BlockBehaviour>();
  }
  std::vector<int>& notes() { return Only<Recorder>().notes; }
  platform::Slider& slider() { return Only<platform::Slider>(); }
};

TEST_F(BlockTest, DiesOnlyOnceHealthIsBelowOne) {
  // Each hit is judged by the health it leaves: 10 - 9.5 = 0.5 is below 1 and kills, while 10 - 9
  // = 1 does not. With takeDamageByOne the size is ignored, so five hits of 100 take 5 down to 0,
  // and the fourth still leaves a living 1. A block loaded with 0.5 is alive until a hit, even one
  // of 0, puts it to the test.
  const struct {
    const char* name;
    float maxHP;
    bool byOne;
    std::vector<float> hits;
    std::vector<float> hpAfter;  // health after each hit
    int diesOnHit;               // 1-based; 0: never
  } cases[] = {
      {"by one: the fifth hit of five", 5, true, {100, 100, 100, 100, 100}, {4, 3, 2, 1, 0}, 5},
      {"0.5 left is dead", 10, false, {9.5f}, {0.5f}, 1},
      {"exactly 1 left lives", 10, false, {9}, {1}, 0},
      {"a hit of 0 changes nothing", 10, false, {0, 0}, {10, 10}, 0},
      {"a hit of 0 kills a block under 1", 0.5f, false, {0}, {0.5f}, 1},
      {"by one counts a hit of 0 as 1", 3, true, {0, 0, 0}, {2, 1, 0}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    BlockBehaviour& b = LoadBlock("\"maxHP\": " + std::to_string(c.maxHP) +
                                  ", \"takeDamageByOne\": " + (c.byOne ? "true" : "false"));
    ASSERT_FLOAT_EQ(b.hp(), c.maxHP);
    for (size_t i = 0; i < c.hits.size(); ++i) {
      b.TakeDamage(c.hits[i], {0, 0, 1});
      EXPECT_FLOAT_EQ(b.hp(), c.hpAfter[i]) << "hit " << i + 1;
      // `i` counts from 0 and diesOnHit from 1. The test for 0 has to be there, because i + 1 >= 0
      // would hold on every hit and call the "never" cases dead.
      EXPECT_EQ(b.IsDead(), c.diesOnHit != 0 && static_cast<int>(i) + 1 >= c.diesOnHit)
          << "hit " << i + 1;
    }
  }
}

TEST_F(BlockTest, DeathRunsItsEventOnceSwitchesColliderAndBarOffAndLaterHitsOnlyLog) {
  BlockBehaviour& b = LoadBlock(R"("maxHP": 10, "OnDestroyed": [)" + Note(9) + "]");
  b.TakeDamage(4, {});
  // 10 - 4 leaves 6, so the block is alive here and the bar is seen in use before the next hit
  // takes health to -0.5.
  ASSERT_TRUE(slider().object().activeInHierarchy()) << "the bar shows once health is down";
  b.TakeDamage(6.5f, {});
  ASSERT_TRUE(b.IsDead());
  EXPECT_EQ(notes(), std::vector<int>{9});
  EXPECT_FALSE(b.Collider()->enabled());
  // Damage switches on the slider object, but death switches off its parent, so the check goes one
  // level up.
  EXPECT_FALSE(slider().transform().parent()->object().activeSelf()) << "the whole bar goes";
  EXPECT_TRUE(b.object().activeSelf()) << "the block object itself stays";

  // Emptied so that only the next hit can supply the 7. Health then has to stay at -0.5; a hit
  // that still counted would leave -7.5.
  Log::ClearCaptured();
  b.TakeDamage(7, {});
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Info, "7")) << "the damage is logged first";
  EXPECT_FLOAT_EQ(b.hp(), -0.5f);
  EXPECT_EQ(notes(), std::vector<int>{9});
  RunFrames(30);
  EXPECT_FLOAT_EQ(b.hp(), -0.5f) << "a dead block does not regenerate";
}

TEST_F(BlockTest, ThresholdsFireInArrayOrderOnceEachWhenHealthFallsBelowThem) {
  BlockBehaviour& b = LoadBlock(R"("maxHP": 100, "hpRegen": 60, "tresholds": [
      {"treshold": 0.9, "onTresholdReached": [)" +
                                Note(1) + R"(]},
      {"treshold": 0.5, "onTresholdReached": [)" +
                                Note(2) + R"(]},
      {"treshold": 0.95, "onTresholdReached": [)" +
                                Note(3) + R"(]},
      {"treshold": 0.05, "onTresholdReached": [)" +
                                Note(4) + R"(]},
      {"treshold": 0.2, "onTresholdReached": [)" +
                                Note(5) + "]}]");
  // Health of 10% is below 0.9, 0.5, 0.95 and 0.2 but not 0.05. The notes follow the array, not
  // the way down: 0.95 is passed first yet fires third.
  b.TakeDamage(90, {});  // 100% to 10%
  EXPECT_EQ(notes(), (std::vector<int>{1, 2, 3, 5}));
  for (const auto& unit : b.tresholds) EXPECT_EQ(unit.isDone, unit.treshold > 0.1f);

  // 60 a second for 2 s would add 120 to the 10 left, so health reaches its limit of 100.
  // Recovering does not arm the finished units again, as the next hit shows.
  RunFrames(120);  // regenerates to full
  ASSERT_FLOAT_EQ(b.hp(), 100);
  // Leaves 4.5, low enough for the 0.05 unit yet above 1, so the block lives and death plays no
  // part in the result.
  b.TakeDamage(95.5f, {});  // 4.5%: only the unit still waiting fires
  EXPECT_EQ(notes(), (std::vector<int>{1, 2, 3, 5, 4}));
}

TEST_F(BlockTest, AThresholdAtExactlyTheRatioWaitsForHealthBelowIt) {
  BlockBehaviour& b = LoadBlock(
      R"("maxHP": 100, "tresholds": [{"treshold": 0.5, "onTresholdReached": [)" + Note(1) + "]}]");
  // 50 of 100 is a ratio of exactly 0.5, which is not below the threshold; the next half point
  // makes it 0.495.
  b.TakeDamage(50, {});
  EXPECT_TRUE(notes().empty());
  b.TakeDamage(0.5f, {});
  EXPECT_EQ(notes(), std::vector<int>{1});
}

TEST_F(BlockTest, AHitOfZeroIsLoggedAndTestsTheThresholdsThatDrainingPassed) {
  BlockBehaviour& b = LoadBlock(R"("maxHP": 100, "hpRegen": -30, "tresholds": [
      {"treshold": 0.8, "onTresholdReached": [)" +
                                Note(1) + "]}]");
  // One second at -30 takes health from 100 to about 70, past the 0.8 mark. Thresholds are looked
  // at in TakeDamage, not while health drains, so the unit waits for the next hit, whatever its
  // size.
  RunFrames(60);
  ASSERT_LT(b.hp(), 80.0f);
  EXPECT_TRUE(notes().empty()) << "draining alone fires nothing";
  Log::ClearCaptured();
  const float before = b.hp();
  b.TakeDamage(0, {});
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Info, "0"));
  EXPECT_FLOAT_EQ(b.hp(), before);
  EXPECT_EQ(notes(), std::vector<int>{1});
}

TEST_F(BlockTest, RegenerationStaysWithinZeroAndFullHealth) {
  const struct {
    const char* name;
    float regen;
    float hit;
    bool disable;
    int frames;
    float expected;
  } cases[] = {
      {"regains per second of game time", 10, 50, false, 60, 60},
      {"never above full", 10, 5, false, 120, 100},
      {"negative drains to 0 and stops", -50, 0, false, 240, 0},
      {"a disabled block does not regenerate", 10, 50, true, 60, 50},
      {"no regeneration", 0, 30, false, 60, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    BlockBehaviour& b = LoadBlock("\"maxHP\": 100, \"hpRegen\": " + std::to_string(c.regen));
    b.TakeDamage(c.hit, {});
    const float afterHit = b.hp();
    if (c.disable) b.Disable();
    RunFrames(c.frames);
    // Cases that regain health without filling up are worked out from the health measured after
    // the hit: 50 + 10 × 60 / 60 = 60. The full-health case must use the table, as the formula
    // would give 95 + 20 = 115 and ignore the limit; draining, disabled and zero-rate cases use it
    // too.
    const float expected = c.regen > 0 && !c.disable && c.expected != 100
                               ? afterHit + c.regen * c.frames * testing_support::kFrameSeconds
                               : c.expected;
    EXPECT_NEAR(b.hp(), expected, 1e-3f);
    // This includes the block drained to 0: health under 1 is not death until a hit tests it.
    EXPECT_FALSE(b.IsDead()) << "regeneration never kills";
  }
}

TEST_F(BlockTest, TheBarShowsBelowFullHealthAndClosesInOnTheHealthShare) {
  BlockBehaviour& b = LoadBlock(R"("maxHP": 100, "hpRegen": 25)");
  EXPECT_FALSE(slider().object().activeSelf()) << "hidden at full health";
  b.TakeDamage(50, {});
  EXPECT_TRUE(slider().object().activeSelf());
  EXPECT_LT(slider().value(), 1.0f) << "the first step of the slide is applied at once";
  EXPECT_GT(slider().value(), 0.5f);
  const float first = slider().value();
  // Kept from before the next frame. Regeneration changes the health each frame and so starts a
  // new slide; the old handle must have stopped and one routine be left, or slides would pile up
  // and pull the bar against each other.
  const platform::RoutineHandle slide = b.sliderEnum;
  RunFrames(1);
  EXPECT_LT(slider().value(), first);
  EXPECT_FALSE(engine->routines().IsRunning(slide)) << "each frame's slide replaces the last";
  EXPECT_EQ(engine->routines().runningCount(), 1u);
  // The missing 50 comes back at 25 a second in 2 s, or 120 frames, so 150 leave time to spare.
  RunFrames(150);  // back to full
  EXPECT_FLOAT_EQ(b.hp(), 100);
  EXPECT_FALSE(slider().object().activeSelf());
  EXPECT_NEAR(slider().value(), 1.0f, 0.02f);
}

TEST_F(BlockTest, OnlyTheFirstTouchOfALiveEnabledBlockHitsTheCharacter) {
  const struct {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*before)(BlockBehaviour&);
    bool hits;
  } cases[] = {
      {"first touch", [](BlockBehaviour&) {}, true},
      {"second touch", [](BlockBehaviour& b) { b.OnPlayerTouched(); }, false},
      {"after DisableTouch", [](BlockBehaviour& b) { b.DisableTouch(); }, false},
      {"after Disable", [](BlockBehaviour& b) { b.Disable(); }, false},
      {"dead", [](BlockBehaviour& b) { b.TakeDamage(100, {}); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    BlockBehaviour& b = LoadBlock(R"("maxHP": 10, "OnTouched": [)" + Note(7) + "]");
    auto& character = Only<TestCharacter>();
    c.before(b);
    // Counted after `before` has run, because the "second touch" case has already added one note
    // and one hit by then.
    const auto notesBefore = notes().size();
    const auto hitsBefore = character.hits.size();
    size_t notesAtHit = 0;
    // Stores how many notes existed at the moment of the hit. One more than before means OnTouched
    // had already run; the totals at the end could not tell the order.
    character.onHit = [&] { notesAtHit = notes().size(); };
    b.OnPlayerTouched();
    if (c.hits) {
      EXPECT_EQ(notesAtHit, notesBefore + 1) << "OnTouched runs before the hit";
    }
    EXPECT_EQ(notes().size() - notesBefore, c.hits ? 1u : 0u);
    // An ASSERT, since back() below must not be called on an empty list.
    ASSERT_EQ(character.hits.size() - hitsBefore, c.hits ? 1u : 0u);
    if (c.hits) {
      EXPECT_EQ(character.hits.back(), -1.0f) << "the character applies its own touch damage";
      EXPECT_TRUE(b.touchedOnce());
    }
  }
}

TEST_F(BlockTest, AThrownPieceLeavesTheBlockAndFliesBackByForceNotImpulse) {
  // The force needs a physics world to turn it into velocity, so one is added before the level
  // with the body loads.
  engine->AddSystem(std::make_unique<platform::BulletWorld>());
  auto roots = Load(Block(R"("maxHP": 10)") + R"(,
    {"id": "holder", "name": "Holder", "position": [0, 5, 20], "children": [
      {"id": "piece", "name": "Piece", "position": [1, 0, 0],
       "components": [{"type": "BoxCollider"},
                      {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}]})");
  // The holder is last in the scene text, hence last among the roots. The piece sits at (0, 5, 20)
  // + (1, 0, 0) = (1, 5, 20) and must stay there when it loses its parent.
  platform::SceneObject& piece = roots.back()->transform().GetChild(0)->object();
  auto* body = piece.GetComponent<platform::Rigidbody>();
  Only<BlockBehaviour>().ThrowObject(&piece);
  EXPECT_EQ(piece.transform().parent(), nullptr);
  EXPECT_EQ(piece.transform().position(), glm::vec3(1, 5, 20)) << "it keeps its place";
  EXPECT_FALSE(body->isKinematic());
  // Three frames are 0.05 s, enough for at least two steps of 0.02 s. A force that went on acting
  // would keep adding speed, and gravity is off so that it cannot lower y.
  RunFrames(3);
  const glm::vec3 v = body->velocity();
  // A force spread over one 0.02 s step: 1 kg reaches F × 0.02 (an impulse would be 50× more).
  EXPECT_GE(v.x, -150 * 0.02f - 0.01f);
  EXPECT_LE(v.x, 150 * 0.02f + 0.01f);
  // Upward force of 200 to 400 gives 4 to 8 units a second; along z, -1000 to -300 gives -20 to
  // -6. The 0.01 allows for rounding.
  EXPECT_GE(v.y, 200 * 0.02f - 0.01f);
  EXPECT_LE(v.y, 400 * 0.02f + 0.01f);
  EXPECT_GE(v.z, -1000 * 0.02f - 0.01f);
  EXPECT_LE(v.z, -300 * 0.02f + 0.01f);
  const glm::vec3 w = body->angularVelocity();
  EXPECT_GT(std::abs(w.y), 0.0f) << "it spins about y only";
  EXPECT_NEAR(w.x, 0.0f, 1e-3f);
  EXPECT_NEAR(w.z, 0.0f, 1e-3f);
}

TEST_F(BlockTest, AThrownObjectWithoutABodyLeavesItsEffectPlayingAndSwitchesOff) {
  auto roots = Load(Block(R"("maxHP": 10)") + R"(,
    {"id": "dust", "name": "Dust", "position": [0, 1, 4], "children": [
      {"id": "fx", "name": "FX", "position": [0, 1, 0],
       "components": [{"type": "ParticleEffect", "fields": {"duration": 1}}]}]})");
  platform::SceneObject& dust = *roots.back();
  auto* fx = dust.GetComponentInChildren<platform::ParticleEffect>();
  Only<BlockBehaviour>().ThrowObject(&dust);
  EXPECT_FALSE(dust.activeSelf());
  // The effect has to leave its parent, or switching the dust off would switch it off as well. Its
  // place is kept: (0, 1, 4) + (0, 1, 0) = (0, 2, 4).
  EXPECT_EQ(fx->transform().parent(), nullptr);
  EXPECT_EQ(fx->transform().position(), glm::vec3(0, 2, 4));
  EXPECT_TRUE(fx->object().activeInHierarchy());
  EXPECT_TRUE(fx->isPlaying());

  Only<BlockBehaviour>().ThrowObject(nullptr);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "ThrowObject has no object"));
}

TEST_F(BlockTest, SpawnedMoneyBurstsFromTheHitPointAsRealCoins) {
  BlockBehaviour& lonely = LoadBlock(R"("maxHP": 10)");
  lonely.SpawnMoney(5);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no CurrenciesHandler"));

  // `lonely` goes with this level; the next one has a handler, so the block is fetched again.
  scene().UnloadLevel();
  Load(std::string(kCurrencies) + "," + Block(R"("maxHP": 10)"));
  BlockBehaviour& b = Only<BlockBehaviour>();
  b.transform().SetPosition({2, 0, 10});
  auto& money = Only<CurrenciesHandler>();
  b.SpawnMoney(7);
  const auto& pieces = money.currencies[0].spawnedObjs.items();
  ASSERT_FALSE(pieces.empty());
  // Checked before a frame runs, while the pieces are still where they started: block (2, 0, 10)
  // plus hit point (0, 1, -1) is (2, 1, 9).
  for (const auto& p : pieces) EXPECT_EQ(p.value->transform().position(), glm::vec3(2, 1, 9));
  // Ends as soon as nothing is in the air, and after 240 frames at the latest, so a coin that
  // never lands fails the amount check instead of hanging the test.
  for (int i = 0; i < 240 && money.flightsInAir() > 0; ++i) RunFrames(1);
  EXPECT_EQ(money.GetAmount(CurrencyTypes::Coins), 7) << "real coins, credited on landing";
}

}  // namespace
}  // namespace target_tests
