// PunchingBagBehaviour: the sideways swing, the health text and death below 1, the coins (a
// burst for a finish-stretch bag, one pickup for any other), the pieces thrown outward, the touch
// that hurts once, and the two bag prefabs.
#include "targets/punching_bag_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "helpers/number_extensions.h"
#include "platform/anim/animator.h"
#include "platform/bullet/bullet_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "run/player_behaviour.h"
#include "targets_fixture.h"

namespace target_tests {
namespace {

using platform::Log;

/// A bag at z = 10 with its hit point, text, animator, closing part, effect and one thrown piece
/// beside it; `fields` are more PunchingBagBehaviour fields.
std::string Bag(const std::string& fields) {
  // The caller's text follows a comma and must end without one. Positions of the children are
  // local to the bag at z = 10: the hit point is at (0, 1, 9.5) in the world and the piece at (1,
  // 1, 10), sqrt(2) from the bag's centre. The piece starts inactive, so a test can see death
  // switch it on.
  return R"({"id": "bag", "name": "Bag", "position": [0, 0, 10], "components": [
      {"type": "CapsuleCollider"},
      {"type": "Animator", "fields": {"controller": "bag_animator"}},
      {"type": "PunchingBagBehaviour", "fields": {"_collider": "#bag", "_hitPos": "#hit",
        "hpText": "#text", "anim": "#bag", "closeObjs": "#chain", "dieFX": "#fx",
        "throwObjs": ["#bagPiece"], )" +
         fields + R"(}}],
    "children": [
      {"id": "hit", "name": "Hit", "position": [0, 1, -0.5]},
      {"id": "text", "name": "Text", "components": [{"type": "TextLabel"}]},
      {"id": "chain", "name": "Chain"},
      {"id": "fx", "name": "FX", "components": [{"type": "ParticleEffect"}]},
      {"id": "bagPiece", "name": "Piece", "active": false, "position": [1, 1, 0],
       "components": [{"type": "BoxCollider"},
                      {"type": "Rigidbody", "fields": {"useGravity": false}}]}]})";
}

class PunchingBagTest : public TargetsTest {
 protected:
  /// The shared currencies with a coin pickup template for bags that drop one.
  static std::string CurrenciesWithPickup() {
    // Splices one more field into a copy of the shared level text. The anchor must match that text
    // exactly: if it is not found, replace gets npos as its position and throws std::out_of_range.
    std::string level = kCurrencies;
    const std::string anchor = R"("pieceTemplate": "#piece")";
    level.replace(level.find(anchor), anchor.size(),
                  anchor + R"(, "currency3DTemplate": "#pickup")");
    // The template itself is inactive, so it is left out of the pickups a test counts.
    return level + R"(, {"prefab": "coin_pickup", "id": "pickup", "active": false})";
  }
  // `more` is appended right after the bag and must begin with a comma when it is not empty. The
  // reference lasts only as long as the loaded level.
  PunchingBagBehaviour& LoadBag(const std::string& fields, const std::string& more = "") {
    Load(std::string(kCharacter) + "," + Bag(fields) + more);
    return Only<PunchingBagBehaviour>();
  }
  // Reads what the last accepted punch gave the animator, from 0 to 1 with 0.5 for no sideways
  // part.
  float AnimatorDir() { return Only<PunchingBagBehaviour>().anim->GetFloat("dir"); }
  /// Live pickups, the inactive template left out.
  std::vector<Currency3D*> Pickups() {
    std::vector<Currency3D*> all;
    scene().FindObjectsOfType(all);
    return all;
  }
};

TEST_F(PunchingBagTest, APunchSwingsTheBagAwayFromItsSideWithSidewaysCountingDouble) {
  // The sideways part is doubled, the vector is brought to length 1, and the swing is (1 − x) / 2.
  // For (1, 0, 1) that is (2, 0, 1) / sqrt(5), so x = 0.8944 and the swing is 0.0528. A vector too
  // short to normalise counts as zero and gives the middle, 0.5, where plain division would have
  // given a full swing to one side.
  const struct {
    glm::vec3 dir;
    float swing;
  } cases[] = {
      {{0, 0, 1}, 0.5f},       {{1, 0, 1}, 0.0528f},  {{-1, 0, 1}, 0.9472f},
      {{1, 0, 0}, 0.0f},       {{-3, 0, 0}, 1.0f},    {{0, 1, 0}, 0.5f},
      {{0, 0, 0}, 0.5f},       {{4e-6f, 0, 0}, 0.5f},  // shorter than 0.00001 once doubled
      {{0.5f, 0, 2}, 0.2764f},
  };
  // Each case lands a punch of 1 on the same bag, so it needs health to spare: a dead bag would
  // ignore the later directions.
  PunchingBagBehaviour& bag = LoadBag(R"("maxHP": 1000)");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y << "," << c.dir.z);
    // The static function is checked alone first, then through TakeDamage, which tells a wrong
    // formula from a value that is not passed on.
    EXPECT_NEAR(PunchingBagBehaviour::SwingOf(c.dir), c.swing, 1e-4f);
    bag.TakeDamage(1, c.dir);
    EXPECT_NEAR(AnimatorDir(), c.swing, 1e-4f) << "the animator gets it with each punch";
    EXPECT_TRUE(bag.anim->GetBool("takeDamage"));
    // The trigger stays set until cleared, so without this the next case would pass on the old
    // punch.
    bag.anim->ResetTrigger("takeDamage");
  }
}

TEST_F(PunchingBagTest, TheTextStartsShortThenShowsTheWholeNumberAndBelowOneTheBagDies) {
  // The text is rounded but death is judged on the exact health: 10 − 9.3 = 0.7 shows 1 and dies,
  // while 10 − 9 = 1 shows the same 1 and lives. Health is not clamped at 0, so 10 − 12.6 = −2.6
  // shows −3.
  const struct {
    float maxHP;
    float damage;
    const char* startText;
    const char* text;
    bool dies;
  } cases[] = {
      {2500, 999.6f, "2.5K", "1500", false},  // no thousands letter after a hit
      {10, 9.3f, "10", "1", true},            // 0.7 left rounds to 1 and still kills
      {10, 9, "10", "1", false},              // exactly 1 lives
      {10, 10.4f, "10", "0", true},           // never "-0"
      {10, 12.6f, "10", "-3", true},
      {10, 8.5f, "10", "2", false},  // halves away from zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.startText) + " hit by " + std::to_string(c.damage));
    scene().UnloadLevel();
    PunchingBagBehaviour& bag = LoadBag(R"("maxHP": )" + std::to_string(c.maxHP));
    // Held from before the hit because death switches the label's object off; its text can still
    // be read through this reference.
    const platform::TextLabel& text = *bag.hpText;
    EXPECT_EQ(text.text(), c.startText);
    EXPECT_FLOAT_EQ(bag.hp(), c.maxHP);
    bag.TakeDamage(c.damage, {0, 0, 1});
    EXPECT_EQ(text.text(), c.text);
    ASSERT_EQ(bag.IsDead(), c.dies);
    // The collider, the closing part and the text go off together as the effect and the "die" flag
    // come on, all inside the hit, since no frame has run.
    EXPECT_EQ(bag.Collider()->enabled(), !c.dies);
    EXPECT_EQ(bag.closeObjs->activeSelf(), !c.dies);
    EXPECT_EQ(text.object().activeSelf(), !c.dies);
    EXPECT_EQ(bag.dieFX->isPlaying(), c.dies);
    EXPECT_EQ(bag.anim->GetBool("die"), c.dies);
  }
}

TEST_F(PunchingBagTest, HitsOnADeadBagChangeNothing) {
  PunchingBagBehaviour& bag =
      LoadBag(R"("maxHP": 5, "rewardAmount": 3, "isEndObj": true)", "," + std::string(kCurrencies));
  auto& money = Only<CurrenciesHandler>();
  // The punch leaves exactly 0, which is below 1, and its direction gives a swing of 0. The second
  // punch comes from the opposite side and would give 1, so the two can be told apart.
  bag.TakeDamage(5, {1, 0, 0});
  // Adds coins in flight to the spawned pieces, so a second payout would show whichever of the two
  // it raised.
  const size_t paid = money.flightsInAir() + money.currencies[0].spawnedObjs.items().size();
  bag.anim->ResetTrigger("takeDamage");
  bag.TakeDamage(5, {-1, 0, 0});
  EXPECT_FLOAT_EQ(bag.hp(), 0);
  EXPECT_EQ(bag.hpText->text(), "0");
  EXPECT_FLOAT_EQ(AnimatorDir(), 0.0f) << "the second punch's side was not taken";
  EXPECT_FALSE(bag.anim->GetBool("takeDamage"));
  EXPECT_EQ(money.flightsInAir() + money.currencies[0].spawnedObjs.items().size(), paid);
}

TEST_F(PunchingBagTest, AFinishBagBurstsRealCoinsAndAnyOtherDropsOnePickupWithTheWholeAmount) {
  // The dropped pickup is thrown by a force on its body, which needs a stepping physics world to
  // turn into velocity.
  engine->AddSystem(std::make_unique<platform::BulletWorld>());
  for (const bool end : {true, false}) {
    SCOPED_TRACE(end ? "finish bag" : "track bag");
    scene().UnloadLevel();
    PunchingBagBehaviour& bag = LoadBag(
        R"("maxHP": 5, "rewardAmount": 12, "isEndObj": )" + std::string(end ? "true" : "false"),
        "," + CurrenciesWithPickup());
    auto& money = Only<CurrenciesHandler>();
    // Counts are taken before the hit and compared as differences, so what the level or an earlier
    // round already holds does not matter.
    const size_t pickupsBefore = Pickups().size();
    const int64_t coinsBefore = money.GetAmount(CurrencyTypes::Coins);  // kept across levels
    bag.TakeDamage(6, {0, 0, 1});
    // The hit point in the world: the bag at (0, 0, 10) plus the local (0, 1, −0.5).
    const glm::vec3 hit{0, 1, 9.5f};
    // A reference to the handler's own list, so it shows the pieces that the hit above has just
    // spawned.
    const auto& pieces = money.currencies[0].spawnedObjs.items();
    if (end) {
      ASSERT_FALSE(pieces.empty());
      // Exact equality holds only because no frame has run yet and the coins have not begun to
      // move.
      for (const auto& p : pieces) EXPECT_EQ(p.value->transform().position(), hit);
      EXPECT_EQ(Pickups().size(), pickupsBefore);
      // Stops as soon as the last coin lands. The limit of 300 frames, 5 s, makes a coin that
      // never lands fail the amount check below instead of hanging the test.
      for (int i = 0; i < 300 && money.flightsInAir() > 0; ++i) RunFrames(1);
      EXPECT_EQ(money.GetAmount(CurrencyTypes::Coins) - coinsBefore, 12) << "credited on landing";
    } else {
      EXPECT_TRUE(pieces.empty());
      // An assertion that ends the test, because back() on an empty list would be undefined.
      ASSERT_EQ(Pickups().size(), pickupsBefore + 1);
      Currency3D* pickup = Pickups().back();
      EXPECT_EQ(pickup->amount, 12);
      EXPECT_EQ(pickup->type, CurrencyTypes::Coins);
      EXPECT_EQ(pickup->transform().position(), hit);
      EXPECT_EQ(pickup->transform().rotation(), glm::quat(1, 0, 0, 0));
      EXPECT_EQ(money.GetAmount(CurrencyTypes::Coins), coinsBefore) << "paid when picked up";
      // Two frames are about 0.033 s, enough for one 0.02 s physics step but not for two, so the
      // velocity is still that of the launch.
      RunFrames(2);
      const glm::vec3 v = pickup->coll->attachedRigidbody()->velocity();
      // 350 up and at most 150 sideways over one 0.02 s step of a 1 kg body, less gravity.
      EXPECT_GT(v.y, 350 * 0.02f - 1.0f);
      // The sideways force may go either way, so only its size is bounded: 150 × 0.02 = 3 m/s.
      EXPECT_LE(std::abs(v.x), 150 * 0.02f + 0.01f);
      EXPECT_NEAR(v.z, 0.0f, 0.01f);
    }
  }
}

TEST_F(PunchingBagTest, WithoutCurrenciesTheBagStillDiesAndSaysWhy) {
  // The bag is not a finish bag, so it tries to drop a pickup. The first half has no handler at
  // all; the second has one without a pickup template. Each must log its own error and neither may
  // keep the bag alive.
  PunchingBagBehaviour& bag = LoadBag(R"("maxHP": 5, "rewardAmount": 12)");
  bag.TakeDamage(5, {});
  EXPECT_TRUE(bag.IsDead());
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no CurrenciesHandler"));

  scene().UnloadLevel();
  PunchingBagBehaviour& other =
      LoadBag(R"("maxHP": 5, "rewardAmount": 12)", "," + std::string(kCurrencies));
  other.TakeDamage(5, {});
  EXPECT_TRUE(other.IsDead());
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no pickup template"));
}

TEST_F(PunchingBagTest, DeathSwitchesThePiecesOnAndBlowsThemAwayFromTheBag) {
  engine->AddSystem(std::make_unique<platform::BulletWorld>());
  // The far piece is a separate object of the level, 10 m behind the bag. It has the same kind of
  // body as the near one, so distance is the only thing that sets them apart.
  PunchingBagBehaviour& bag = LoadBag(R"("maxHP": 5)", R"(,
    {"id": "far", "name": "Far Piece", "active": false, "position": [0, 0, 20],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"useGravity": false}}]})");
  platform::SceneObject& far = *scene().Find("Far Piece");
  // The bag's own list names only the near piece, so the far one has to be added before the hit.
  // The near piece therefore stays at index 0.
  bag.throwObjs.emplace_back(far.GetComponent<platform::Rigidbody>());
  platform::Rigidbody& near = *bag.throwObjs[0];
  bag.TakeDamage(5, {});
  EXPECT_TRUE(near.object().activeSelf());
  EXPECT_TRUE(far.activeSelf());
  // Three frames are 0.05 s, longer than a 0.02 s physics step, so the blast has reached the body.
  // With gravity off and nothing else pushing, the speed then holds.
  RunFrames(3);
  // The near piece sits sqrt(2) from the bag's centre: 1000 × (1 − sqrt(2) / 3) over one 0.02 s
  // step, along (1, 1, 0) / sqrt(2).
  const float speed = 1000.0f * (1.0f - std::sqrt(2.0f) / 3.0f) * 0.02f;
  const glm::vec3 v = near.velocity();
  EXPECT_NEAR(v.x, speed / std::sqrt(2.0f), 0.05f);
  EXPECT_NEAR(v.y, speed / std::sqrt(2.0f), 0.05f);
  EXPECT_NEAR(v.z, 0.0f, 0.01f);
  // Compared exactly: outside the radius the force is not merely small, it is absent, and this
  // body has no gravity to move it either.
  EXPECT_EQ(far.GetComponent<platform::Rigidbody>()->velocity(), glm::vec3(0))
      << "10 m away is outside the radius of 3";
}

TEST_F(PunchingBagTest, OnlyTheFirstTouchOfALiveBagHurtsTheCharacter) {
  // Each case brings the bag into a state through a plain function pointer, which the lambdas
  // convert to because they capture nothing.
  const struct {
    const char* name;
    void (*before)(PunchingBagBehaviour&);
    bool hurts;
  } cases[] = {
      {"first touch", [](PunchingBagBehaviour&) {}, true},
      {"second touch", [](PunchingBagBehaviour& b) { b.OnPlayerTouched(); }, false},
      {"dead", [](PunchingBagBehaviour& b) { b.TakeDamage(100, {}); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().UnloadLevel();
    PunchingBagBehaviour& bag = LoadBag(R"("maxHP": 10)", "," + std::string(kCurrencies));
    auto& character = Only<TestCharacter>();
    c.before(bag);
    // Counted after the preparation, so the hit that the "second touch" case causes while setting
    // up is not charged to the touch under test.
    const size_t before = character.hits.size();
    bag.OnPlayerTouched();
    ASSERT_EQ(character.hits.size() - before, c.hurts ? 1u : 0u);
    if (c.hurts) {
      EXPECT_EQ(character.hits.back(), -1.0f) << "the character applies its own touch damage";
      EXPECT_TRUE(bag.touchedOnce());
    }
  }
}

TEST_F(PunchingBagTest, BothBagPrefabsLoadWiredAndOnlyTheFinishBagIsAnEndObject) {
  for (const bool end : {false, true}) {
    const std::string prefab = end ? "punching_bag_end" : "punching_bag";
    SCOPED_TRACE(prefab);
    scene().UnloadLevel();
    // The bag comes from its prefab and is fetched by type, so the same checks run on both
    // prefabs, and the loop's flag says which one must be an end object.
    Load(CurrenciesWithPickup() +
         R"(, {"prefab": "player_character", "id": "player"}, {"prefab": ")" + prefab +
         R"(", "id": "b"})");
    auto& bag = Only<PunchingBagBehaviour>();
    // On a layer the character punches, whose touch also ends the finish run.
    EXPECT_TRUE(Only<PlayerBehaviour>().damageableLayer.Contains(bag.Collider()->object().layer()));
    EXPECT_EQ(bag.isEndObj, end);
    EXPECT_TRUE(bag.HitPos() && bag.Collider() && bag.hpText && bag.anim && bag.closeObjs &&
                bag.dieFX);
    EXPECT_GT(bag.rewardAmount, 0);
    // An empty list would make both loops over the pieces pass without checking anything.
    ASSERT_FALSE(bag.throwObjs.empty());
    for (const auto& piece : bag.throwObjs) {
      ASSERT_TRUE(piece);
      EXPECT_FALSE(piece->object().activeSelf()) << "pieces wait switched off";
    }
    // The prefab's own health is formatted with the same helper the bag must use, so the check
    // holds when the prefab's number is changed.
    EXPECT_EQ(bag.hpText->text(), Velka::Helpers::NumberExtensions::ToUnitString(bag.maxHP));
    // Damage equal to the full health leaves 0, below the limit of 1, so one punch kills either
    // bag.
    bag.TakeDamage(bag.maxHP, {0, 0, 1});
    EXPECT_TRUE(bag.IsDead());
    for (const auto& piece : bag.throwObjs) EXPECT_TRUE(piece->object().activeSelf());
  }
}

}  // namespace
}  // namespace target_tests
