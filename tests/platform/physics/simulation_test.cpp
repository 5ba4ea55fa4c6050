// The simulated side: forces in their four modes, drag and gravity, bodies coming to rest on
// the ground, kinematic bodies pushing, bodies switched off and on, and the write-back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

#include "physics_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"

namespace testing_support {
namespace {

using platform::ForceMode;
using platform::Physics;
using platform::Rigidbody;
using platform::SceneObject;

// Runs small scenes through the physics world and compares the resulting velocities and positions
// with hand-worked numbers. The tests build objects with the fixture's helpers, set forces,
// velocities or switches, advance time with Step or Simulate, and then read the outcome from the
// Rigidbody and the transform. Order matters: a force shows up only in the step after it is added,
// so reading before stepping would show nothing. Single-step tests expect exact formulas for a
// 0.02 s step, while the longer runs check where things settle. Tests that loop over cases share
// one scene, so they destroy each ball or space their set-ups apart.
class SimulationTest : public PhysicsFixture {
 protected:
  /// A floating sphere body (radius 0.5) with no gravity and no drag.
  Rigidbody& FreeBall(glm::vec3 position, float mass) {
    Rigidbody& rb = MakeSphere(position, 0.5f).AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetUseGravity(false);
    // Angular drag has to be cleared here or it would eat into the spin the force-mode test
    // measures. Linear drag is left alone because it already starts at 0, which the bad-numbers
    // test relies on when it reads drag().
    rb.SetAngularDrag(0.0f);
    return rb;
  }
};

TEST_F(SimulationTest, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    const char* name;
    ForceMode mode;
    float expectedChange;  // of velocity, for 10 units along x on 2 kg over one 0.02 s step
    float expectedSpin;    // of angular velocity, for 1 unit of torque (inertia 0.2)
  };
  // The inertia is that of a solid sphere, 2/5 * 2 kg * 0.5 * 0.5 = 0.2. Force and Impulse divide
  // by mass or inertia, Force and Acceleration multiply by the step: Force gives 10 / 2 * 0.02 =
  // 0.1, Acceleration 0.2, Impulse 5 and VelocityChange 10.
  const Case cases[] = {
      {"force", ForceMode::Force, 10.0f / 2.0f * 0.02f, 1.0f / 0.2f * 0.02f},
      {"acceleration", ForceMode::Acceleration, 10.0f * 0.02f, 1.0f * 0.02f},
      {"impulse", ForceMode::Impulse, 10.0f / 2.0f, 1.0f / 0.2f},
      {"velocity change", ForceMode::VelocityChange, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& rb = FreeBall({0, 10, 0}, 2.0f);
    rb.AddForce({10, 0, 0}, c.mode);
    rb.AddTorque({0, 1, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb.velocity().x, c.expectedChange, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, c.expectedSpin, 1e-4f);
    Step();  // forces act for one step only
    EXPECT_NEAR(rb.velocity().x, c.expectedChange, 1e-4f);
    // Velocity is updated before position, so the first step already moves the ball at its new
    // speed and two steps cover 0.04 s. For the impulse that is 5 * 0.04 = 0.2.
    EXPECT_NEAR(rb.transform().position().x, c.expectedChange * 0.04f, 1e-4f);
    // The next case starts at the same place, and a leftover ball would overlap it and disturb the
    // result.
    scene().DestroyImmediate(rb.object());
  }
}

TEST_F(SimulationTest, GravityAndDrag) {
  Rigidbody& falling = MakeSphere({0, 10, 0}, 0.5f).AddComponent<Rigidbody>();
  Rigidbody& floating = FreeBall({5, 10, 0}, 1.0f);
  Rigidbody& dragged = FreeBall({10, 10, 0}, 1.0f);
  dragged.SetDrag(1.0f);
  dragged.SetVelocity({10, 0, 0});
  Step();
  EXPECT_NEAR(falling.velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_EQ(floating.velocity(), glm::vec3(0.0f));
  EXPECT_EQ(floating.transform().position(), glm::vec3(5, 10, 0));
  // Drag divides the speed, giving 10 / 1.02 = 9.804. Multiplying by 1 - 0.02 would give 9.8, and
  // the tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(dragged.velocity().x, 10.0f / (1.0f + 0.02f), 1e-3f);
  world->SetGravity({0, 0, 0});
  const float vy = falling.velocity().y;
  Step();
  // The body keeps the speed it had but gains no more, so a change of world gravity must reach
  // bodies that already exist.
  EXPECT_NEAR(falling.velocity().y, vy, 1e-5f);
}

TEST_F(SimulationTest, CoinGivenAForceComesToRestOnTheGround) {
  MakeGround();
  SceneObject& coin = MakeBox({0, 1, 0}, {0.5f, 0.1f, 0.5f});
  Rigidbody& rb = coin.AddComponent<Rigidbody>();
  rb.AddForce({150, 300, 60});
  rb.AddTorque({0, 20, 5});
  Step();
  EXPECT_GT(rb.velocity().y, 0.0f) << "the force threw it up";
  Simulate(8.0f);
  const glm::vec3 p = coin.transform().position();
  EXPECT_GT(p.x, 0.5f) << "it travelled";
  // Half the coin's 0.1 thickness is 0.05. Standing on its edge its centre would be at 0.25, well
  // outside the tolerance.
  EXPECT_NEAR(p.y, 0.05f, 0.03f) << "lying flat on the ground";
  EXPECT_LT(glm::length(rb.velocity()), 0.01f);
  EXPECT_LT(glm::length(rb.angularVelocity()), 0.01f);
  const glm::vec3 rested = p;
  Simulate(1.0f);
  EXPECT_LT(glm::length(coin.transform().position() - rested), 1e-3f) << "and stays there";
}

TEST_F(SimulationTest, ABallRollsToRestToo) {
  MakeGround();
  Rigidbody& rb = MakeSphere({0, 0.5f, 0}, 0.5f).AddComponent<Rigidbody>();
  rb.SetVelocity({3, 0, 0});
  Simulate(10.0f);
  // Contact friction alone only turns sliding into rolling, which on level ground would go on, so
  // coming to rest needs some further loss of rolling speed.
  EXPECT_LT(glm::length(rb.velocity()), 0.01f);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
}

TEST_F(SimulationTest, ChildCollidersMakeTheBodysShapeAndFollowIt) {
  MakeGround();
  SceneObject& body = scene().CreateObject("body");
  body.transform().SetPosition({0, 3, 0});
  // The body has no collider of its own and the foot is parented only afterwards, so its shape has
  // to be rebuilt when a child collider arrives.
  body.AddComponent<Rigidbody>();
  SceneObject& foot = MakeBox({0, 0, 0}, {1, 0.4f, 1});
  foot.transform().SetParent(&body.transform(), false);
  foot.transform().SetLocalPosition({0, -1, 0});
  Simulate(3.0f);
  // Resting on its child's box: the child's bottom (1.2 below the body) touches the ground.
  EXPECT_NEAR(body.transform().position().y, 1.2f, 0.03f);
  std::array<platform::Collider*, 5> buffer{};
  // The mask ~1 leaves out layer 0. The foot now fills y 0 to 0.4 around the probe, so a count of
  // 0 shows that the mask, not the position, hides it.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.2f, 0}, 0.1f, buffer, ~1), 0);
  foot.SetLayer(4);
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0.2f, 0}, 0.1f, buffer, 1 << 4), 1)
      << "the query world followed the body down";
  EXPECT_EQ(buffer[0], foot.GetComponent<platform::Collider>());
}

TEST_F(SimulationTest, ChildColliderMovedWithinAKinematicBodyMovesInTheSimulation) {
  SceneObject& body = scene().CreateObject("platform body");
  body.AddComponent<Rigidbody>().SetIsKinematic(true);
  SceneObject& deck = MakeBox({0, 0, 0}, {2, 0.2f, 2});
  deck.transform().SetParent(&body.transform(), false);
  // The deck's top is at 0.1, so a ball of radius 0.5 rests with its centre at 0.6.
  Rigidbody& ball = MakeSphere({0, 0.6f, 0}, 0.5f).AddComponent<Rigidbody>();
  Simulate(1.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.6f, 0.02f);
  // Only the child's local position changes while the body's transform stays put, so watching the
  // body alone would miss this move. The deck now spans x 4 to 6, clear of the ball at 0.
  deck.transform().SetLocalPosition({5, 0, 0});
  Simulate(1.0f);
  EXPECT_LT(ball.transform().position().y, -1.0f) << "the deck slid out from under the ball";
}

TEST_F(SimulationTest, SwitchedOffSolidsAndTriggersDoNotCollide) {
  SceneObject& ground = MakeGround();
  Rigidbody& a = MakeSphere({0, 1, 0}, 0.5f).AddComponent<Rigidbody>();
  Simulate(1.0f);
  EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);
  ground.GetComponent<platform::BoxCollider>()->SetIsTrigger(true);
  // Half a second of free fall is about 1.2 units, enough to take the centre from 0.5 to below 0.
  Simulate(0.5f);
  EXPECT_LT(a.transform().position().y, 0.0f) << "a trigger holds nothing up";

  // Set well to the side of the first ball. The ground is a trigger by now, so only this floor can
  // hold the second ball.
  SceneObject& floor = MakeBox({20, -0.5f, 0}, {4, 1, 4});
  Rigidbody& b = MakeSphere({20, 0.5f, 0}, 0.5f).AddComponent<Rigidbody>();
  Simulate(0.5f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  floor.GetComponent<platform::BoxCollider>()->SetEnabled(false);
  Simulate(0.5f);
  EXPECT_LT(b.transform().position().y, 0.0f) << "a disabled collider holds nothing up";
}

// Bullet lets a body fall asleep after about two seconds at rest, and leaves it asleep in the
// air when what it rests on goes: each way of taking the support away must wake it.
TEST_F(SimulationTest, BodiesAtRestFallWhenWhatHoldsThemUpGoes) {
  struct Case {
    const char* name;
    bool supportIsABody;
    std::function<void(SceneObject& support)> takeAway;
  };
  const Case cases[] = {
      {"collider disabled", false,
       [](SceneObject& s) { s.GetComponent<platform::BoxCollider>()->SetEnabled(false); }},
      {"made a trigger", false,
       [](SceneObject& s) { s.GetComponent<platform::BoxCollider>()->SetIsTrigger(true); }},
      {"destroyed", false, [this](SceneObject& s) { scene().DestroyImmediate(s); }},
      {"moved away", false,
       [](SceneObject& s) {
         // The support now covers x + 8 to x + 12, away from both this box and the next case's
         // floor, which begins at x + 18.
         s.transform().Translate({10, 0, 0}, true);
       }},
      {"shrunk", false,
       [](SceneObject& s) {
         // The box covers x + 0.5 to x + 1.5, so the narrow post left around x neither holds it
         // nor stops it on the way down.
         s.GetComponent<platform::BoxCollider>()->SetSize({0.1f, 1, 0.1f});
       }},
      {"body below switched off", true, [](SceneObject& s) { s.SetActive(false); }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lower floor's top is at -1 and the support's at 0, so the unit box drops from a centre
    // of 0.5 to exactly -0.5.
    MakeBox({x, -1.5f, 0}, {4, 1, 4});  // a floor one unit lower catches it
    SceneObject& support = MakeBox({x, -0.5f, 0}, {4, 1, 4});
    if (c.supportIsABody) support.AddComponent<Rigidbody>();
    // Off-centre, so the shrunk support no longer reaches it.
    SceneObject& box = MakeBox({x + 1.0f, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = box.AddComponent<Rigidbody>();
    // Long enough for the box to fall asleep; a shorter wait would pass without testing the
    // waking.
    Simulate(4.0f);
    ASSERT_NEAR(rb.transform().position().y, 0.5f, 0.02f) << "at rest first";
    c.takeAway(support);
    Simulate(1.0f);
    EXPECT_NEAR(rb.transform().position().y, -0.5f, 0.02f) << "on the lower floor";
    // Earlier set-ups stay in the scene, so each case gets its own stretch of x.
    x += 20.0f;
  }
}

TEST_F(SimulationTest, KinematicBodiesFollowTheirTransformAndPush) {
  MakeGround();
  Rigidbody& ball = MakeSphere({0, 0.5f, 0}, 0.5f).AddComponent<Rigidbody>();
  SceneObject& pusher = MakeBox({-3, 0.5f, 0}, {1, 1, 1});
  Rigidbody& kin = pusher.AddComponent<Rigidbody>();
  kin.SetIsKinematic(true);
  kin.AddForce({0, 1000, 0});  // ignored while kinematic
  // Fifty moves of 0.06 bring the box's centre from -3 to 0 and its front face to 0.5. The ball's
  // near side began at -0.5, so it must have been pushed about one unit.
  for (int i = 0; i < 50; ++i) {
    pusher.transform().Translate({0.06f, 0, 0}, true);
    Step();
  }
  EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.5f);
  EXPECT_GT(ball.transform().position().x, 0.4f) << "the moving box pushed the ball";

  // Made dynamic, it answers forces and gravity.
  kin.SetIsKinematic(false);
  kin.AddForce({0, 0, 500});
  Step();
  EXPECT_GT(kin.velocity().z, 1.0f);
}

TEST_F(SimulationTest, BodiesSwitchedOffStopAndRestartWhereGameCodePutsThem) {
  Rigidbody& rb = MakeSphere({0, 10, 0}, 0.5f).AddComponent<Rigidbody>();
  Simulate(0.5f);
  const float y = rb.transform().position().y;
  EXPECT_LT(y, 10.0f);
  rb.object().SetActive(false);
  Simulate(0.5f);
  // Exact equality, because a switched-off body must be neither stepped nor written back.
  EXPECT_EQ(rb.transform().position().y, y);

  // The pool's way of reusing a piece: place it, zero it, push it, switch it on.
  rb.transform().SetPosition({5, 20, 0});
  // Set while the object is off, so the values must survive until it is switched on. The
  // half-second fall left about -4.9 on y, which would show in the velocity check below.
  rb.SetVelocity({0, 0, 0});
  rb.SetAngularVelocity({0, 0, 0});
  rb.object().SetActive(true);
  rb.AddForce({0, 0, 100}, ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb.velocity().z, 100.0f, 1e-3f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-3f);
  EXPECT_NEAR(rb.transform().position().x, 5.0f, 1e-4f);
  // One step of gravity lowers it by only 0.196 * 0.02, about 0.004.
  EXPECT_NEAR(rb.transform().position().y, 20.0f, 0.01f);
}

// Bullet gives a kinematic body the velocity of its move; a move made while the body was
// switched off must not count, or whatever it is placed against is thrown away.
TEST_F(SimulationTest, KinematicBodySwitchedOnElsewhereIsPlacedNotThrown) {
  MakeGround();
  SceneObject& pooled = MakeBox({-50, 0.5f, 0}, {1, 1, 1});
  pooled.AddComponent<Rigidbody>().SetIsKinematic(true);
  Simulate(0.2f);
  pooled.SetActive(false);
  Rigidbody& ball = MakeSphere({1, 0.5f, 0}, 0.5f).AddComponent<Rigidbody>();
  Simulate(0.2f);
  // The move from x -50 taken over one step would count as about 2500 units per second. The real
  // overlap is just 0.02, since the box's face is at 0.52 and the ball's side at 0.5.
  pooled.transform().SetPosition({0.02f, 0.5f, 0});  // just touching the ball
  pooled.SetActive(true);
  Simulate(0.04f);
  // Leaves room for the gentle push that separates the small overlap.
  EXPECT_LT(glm::length(ball.velocity()), 3.0f);
}

TEST_F(SimulationTest, ExplosionForceFadesWithDistanceAndIsCutAtTheRadius) {
  struct Case {
    const char* name;
    glm::vec3 position;
    float radius;
    float upwards;
    glm::vec3 expectedDeltaV;  // force 1000 on 1 kg over one 0.02 s step, times the fade
  };
  // The fade is 1 - distance / radius, so 1 unit out of 3 leaves 2/3 and a change of 13.33. The
  // modifier lowers the blast's centre by 1, turning the direction to (1, 1, 0) / sqrt(2), or
  // 14.14 on each axis. At the centre there is no direction to normalise, so up is used instead.
  const Case cases[] = {
      {"one third in", {1, 0, 0}, 3.0f, 0.0f, {1000.0f * (2.0f / 3.0f) * 0.02f, 0, 0}},
      {"outside the radius", {4, 0, 0}, 3.0f, 0.0f, {0, 0, 0}},
      {"radius 0: no fade", {4, 0, 0}, 0.0f, 0.0f, {1000.0f * 0.02f, 0, 0}},
      {"lifted by the modifier",
       {1, 0, 0},
       0.0f,
       1.0f,
       {1000.0f * 0.02f * 0.70710678f, 1000.0f * 0.02f * 0.70710678f, 0}},
      {"at the centre: straight up", {0, 0, 0}, 3.0f, 0.0f, {0, 1000.0f * 0.02f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& rb = FreeBall(c.position, 1.0f);
    rb.AddExplosionForce(1000.0f, {0, 0, 0}, c.radius, c.upwards);
    Step();
    EXPECT_NEAR(rb.velocity().x, c.expectedDeltaV.x, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, c.expectedDeltaV.y, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, c.expectedDeltaV.z, 1e-3f);
    scene().DestroyImmediate(rb.object());
  }
}

TEST_F(SimulationTest, BadNumbersAreRefusedAndLogged) {
  Rigidbody& rb = FreeBall({0, 0, 0}, 0.0f);  // mass 0 acts as a tiny mass, with a warning
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb.AddForce({nan, 0, 0});
  rb.SetVelocity({0, nan, 0});
  rb.SetDrag(-1.0f);
  rb.SetAngularDrag(nan);
  rb.SetMass(nan);
  rb.AddExplosionForce(1000.0f, {1, 0, 0}, nan);  // would otherwise act as radius 0: no fading
  rb.AddExplosionForce(1000.0f, {1, 0, 0}, 0.0f, nan);
  EXPECT_EQ(rb.drag(), 0.0f);
  EXPECT_EQ(rb.angularDrag(), 0.0f);
  EXPECT_EQ(rb.mass(), 0.0f) << "the setter keeps the last mass";
  Step();
  // A NaN that slipped through would fail this, since it equals nothing, and an accepted explosion
  // would throw so light a body far off.
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  EXPECT_EQ(rb.transform().position(), glm::vec3(0.0f));
  EXPECT_TRUE(
      platform::Log::CapturedContains(platform::Log::Level::Warning, "not a finite number"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "mass"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored drag -1"));
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning,
                                              "ignored a mass that is not a finite number"));
  EXPECT_TRUE(
      platform::Log::CapturedContains(platform::Log::Level::Warning, "ignored an explosion force"));
}

}  // namespace
}  // namespace testing_support
