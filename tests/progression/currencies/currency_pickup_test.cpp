// Currency3D and CurrencyAdder: a taken pickup bursts its amount as icons and goes; the grant
// button adds 1000 before the multiplier; both report a level without a handler.
#include <gtest/gtest.h>

#include "currency_fixture.h"
#include "platform/core/ref.h"
#include "platform/physics/sphere_collider.h"
#include "progression/currencies/currency_3d.h"
#include "progression/currencies/currency_adder.h"

namespace currency_tests {
namespace {

// Loading the level is left to each test, so a pickup can also be placed in a scene that has no
// handler.
class PickupTest : public CurrencyTest {
 protected:
  // The scene owns the pickup. The returned reference is good until the pickup is destroyed, so
  // tests that outlive it hold a Ref.
  Currency3D& PlacePickup() {
    platform::SceneObject& o = platform::SceneLoader(scene()).LoadPrefab("coin_pickup");
    o.transform().SetPosition({0.0f, 0.5f, 12.0f});
    return *o.GetComponent<Currency3D>();
  }
};

TEST_F(PickupTest, ATakenPickupBurstsItsAmountAsIconsAndGoes) {
  CurrenciesHandler& h = LoadLevel(2.0f);
  Currency3D& pickup = PlacePickup();
  pickup.Set(CurrencyTypes::Coins, 3, glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f));
  platform::Ref<Currency3D> ref = &pickup;
  platform::Collider* coll = pickup.coll.get();
  ASSERT_NE(coll, nullptr) << "the prefab wires its own collider";

  pickup.GetTaken();
  // Checked before the next frame runs, because the collider goes with its object at the end of
  // the frame. Switching it off at once keeps the pickup from being hit again meanwhile.
  EXPECT_FALSE(coll->enabled());
  EXPECT_EQ(h.flightsInAir(), 6u) << "5 icons of 1 and the remainder 1 (3 × 2 coins)";
  RunFrames(1);
  EXPECT_FALSE(ref) << "destroyed at the end of the frame";
  RunUntilLanded();
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 6);
}

// No level is loaded here. The frame gives a delayed destroy time to happen, so the live Ref shows
// that none was asked for.
TEST_F(PickupTest, WithoutAHandlerThePickupStaysAndTheFaultIsLogged) {
  Currency3D& pickup = PlacePickup();
  pickup.amount = 4;
  platform::Ref<Currency3D> ref = &pickup;
  pickup.GetTaken();
  RunFrames(1);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(pickup.coll->enabled());
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Error, "no CurrenciesHandler"));
}

// The grant goes through the normal gain path: 1000 × 1.5 = 1500, stored as text.
TEST_F(PickupTest, TheGrantButtonAddsAThousandBeforeTheMultiplier) {
  CurrenciesHandler& h = LoadLevel(1.5f);
  platform::SceneObject& button = scene().CreateObject("Grant");
  auto& adder = button.AddComponent<CurrencyAdder>();
  adder.AddCurrency();
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 1500);
  EXPECT_EQ(counting.GetString("Currency_Coins", ""), "1500");
}

}  // namespace
}  // namespace currency_tests
