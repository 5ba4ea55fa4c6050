// The order of reach-cast hits: by the world z of the hit object, nearest ahead first.
#include "run/enemy_comparer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/core/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class EnemyComparerTest : public testing_support::EngineFixture {
 protected:
  RaycastHit HitAt(float z, float distance = 0.0f) {
    Transform& t = scene().CreateObject("Hit").transform();
    t.SetPosition({0.0f, 0.0f, z});
    RaycastHit hit;
    hit.transform = &t;
    hit.distance = distance;
    return hit;
  }
};

TEST_F(EnemyComparerTest, ComparesTheHitObjectsZ) {
  struct Case {
    float x, y;
    int expected;
  };
  const Case cases[] = {{1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {-2, 0.5f, -1}, {0.5f, -2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyComparer::Compare(HitAt(c.x), HitAt(c.y)), c.expected) << c.x << " vs " << c.y;
  }
}

TEST_F(EnemyComparerTest, SortingPutsTheNearestAheadFirstWhateverTheCastDistance) {
  // Cast distances say the opposite of z, as with a big object far off.
  std::array<RaycastHit, 4> hits{HitAt(9, 0.1f), HitAt(4, 0.2f), HitAt(6, 0.3f), HitAt(5, 0.4f)};
  std::sort(hits.begin(), hits.end(), EnemyComparer());
  float last = -1;
  for (const RaycastHit& h : hits) {
    EXPECT_GT(h.transform->position().z, last);
    last = h.transform->position().z;
  }
}

}  // namespace
