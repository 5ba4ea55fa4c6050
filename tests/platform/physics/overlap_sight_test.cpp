// The enemies' sight test: which rays a fan casts, how the buffer caps it, and what one hit
// per ray means.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "helpers/physics_extensions.h"
#include "physics_fixture.h"

namespace testing_support {
namespace {

using platform::Collider;
using Velka::Helpers::PhysicsExtensions;

class OverlapSightTest : public PhysicsFixture {
 protected:
  /// A small target 5 units from the origin, turned `degrees` about up from `forward`.
  Collider* TargetAt(float degrees, glm::vec3 forward = {0, 0, 1}, int layer = 0) {
    const float a = glm::radians(degrees);
    // Turning about +y takes +z towards +x (the left-handed world's clockwise, seen from above).
    const glm::vec3 dir(forward.x * std::cos(a) + forward.z * std::sin(a), 0,
                        -forward.x * std::sin(a) + forward.z * std::cos(a));
    return MakeSphere(dir * 5.0f, 0.3f, layer).GetComponent<Collider>();
  }
};

TEST_F(OverlapSightTest, RaysRunFromMinusHalfTheAngleUpToOneStepShortOfPlusHalf) {
  struct Case {
    const char* name;
    int rayCount;
    std::vector<float> seen;  // target turns expected in the buffer, in order
  };
  const Case cases[] = {
      {"four rays over 90 degrees", 4, {-45.0f, -22.5f, 0.0f, 22.5f}},
      {"one ray looks at minus half", 1, {-45.0f}},
      {"two rays", 2, {-45.0f, 0.0f}},
      {"no rays", 0, {}},
      {"fewer than none", -3, {}},
  };
  std::vector<std::pair<float, Collider*>> targets;
  for (float turn : {-45.0f, -22.5f, 0.0f, 22.5f, 45.0f})
    targets.emplace_back(turn, TargetAt(turn));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Collider*, 8> buffer{};
    const int n = PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 10.0f, 90.0f, c.rayCount,
                                                  buffer, platform::Physics::kAllLayers);
    ASSERT_EQ(n, static_cast<int>(c.seen.size()));
    for (size_t i = 0; i < c.seen.size(); ++i) {
      Collider* expected = nullptr;
      for (auto& [turn, collider] : targets) {
        if (turn == c.seen[i]) expected = collider;
      }
      EXPECT_EQ(buffer[i], expected) << "ray " << i;
    }
  }
}

TEST_F(OverlapSightTest, FanTurnsAboutWorldUpFromTheGivenForward) {
  const glm::vec3 back(0, 0, -1);  // enemies look back down the track
  Collider* first = TargetAt(-30.0f, back);
  Collider* last = TargetAt(15.0f, back);
  TargetAt(30.0f, back);  // +h is never reached
  std::array<Collider*, 5> buffer{};
  ASSERT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, back, 10.0f, 60.0f, 4, buffer, ~0), 2);
  EXPECT_EQ(buffer[0], first);
  EXPECT_EQ(buffer[1], last);
  EXPECT_GT(first->transform().position().x, 0.0f) << "minus a turn from -z lies at +x";
}

TEST_F(OverlapSightTest, BufferLengthStopsTheFanAndEachRayStoresItsHit) {
  MakeBox({0, 0, 5}, {20, 2, 1});  // a wall every ray meets
  std::array<Collider*, 8> wide{};
  EXPECT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 10.0f, 60.0f, 5, wide, ~0), 5);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(wide[static_cast<size_t>(i)], wide[0]);

  std::array<Collider*, 2> storage{nullptr, nullptr};
  std::span<Collider*> one(storage.data(), 1);
  EXPECT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 10.0f, 60.0f, 5, one, ~0), 1);
  EXPECT_EQ(storage[0], wide[0]);
  EXPECT_EQ(storage[1], nullptr) << "nothing written past the buffer";

  EXPECT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 10.0f, 60.0f, 5,
                                            std::span<Collider*>{}, ~0),
            0)
      << "an empty buffer casts nothing";
}

TEST_F(OverlapSightTest, LengthAndMaskLimitWhatIsSeen) {
  TargetAt(0.0f, {0, 0, 1}, 6);  // surface 4.7 away, on layer 6
  std::array<Collider*, 5> buffer{};
  EXPECT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 4.6f, 10.0f, 1, buffer, ~0), 0);
  EXPECT_EQ(PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 4.8f, 0.0f, 3, buffer, ~0), 3);
  EXPECT_EQ(
      PhysicsExtensions::OverlapSight({0, 0, 0}, {0, 0, 1}, 10.0f, 0.0f, 1, buffer, ~(1 << 6)), 0);
}

}  // namespace
}  // namespace testing_support
