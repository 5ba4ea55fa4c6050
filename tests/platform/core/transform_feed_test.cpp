// Cached world transforms and the feed that tells a reader which watched ones moved.
#include "platform/core/transform_feed.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/scene.h"
#include "support/core_fixture.h"

using namespace platform;

namespace {

// The reader is opened in a member initialiser, which runs after the CoreFixture base is built, so
// scene() is already usable there. GoogleTest builds a new fixture for each test, so no reader
// carries over between tests.
class TransformFeedTest : public testing_support::CoreFixture {
 protected:
  // A fresh vector on each call means the result holds what this one call handed over, with
  // nothing left from an earlier one.
  std::vector<Transform*> Take() {
    std::vector<Transform*> out;
    scene().transformFeed().Take(reader, out);
    return out;
  }
  int reader = scene().transformFeed().OpenReader();
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(TransformFeedTest, AMoveDeepInATreeIsSeenAndNothingElseIsHandedOver) {
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& mid = scene().CreateObject("Mid", &root.transform());
  SceneObject& leaf = scene().CreateObject("Leaf", &mid.transform());
  SceneObject& still = scene().CreateObject("Still");
  mid.transform().SetLocalPosition({0, 1, 0});
  leaf.transform().SetLocalPosition({0, 0, 2});
  TransformFeed& feed = scene().transformFeed();
  feed.Watch(leaf.transform(), reader);
  feed.Watch(still.transform(), reader);
  // This first call also drains the entries that watching itself queued, so the checks below see
  // the effect of later moves alone.
  EXPECT_EQ(Take().size(), 2u) << "a newly watched transform counts as changed";
  EXPECT_TRUE(Take().empty());

  const uint64_t leafCount = leaf.transform().worldChangeCount();
  const uint64_t stillCount = still.transform().worldChangeCount();
  root.transform().SetPosition({5, 0, 0});
  root.transform().SetPosition({10, 0, 0});  // twice before anyone looks: handed over once
  EXPECT_EQ(Take(), (std::vector<Transform*>{&leaf.transform()}));
  // Offsets add up along the unrotated chain: root (10, 0, 0), mid (0, 1, 0) and leaf (0, 0, 2)
  // give (10, 1, 2).
  ExpectNear(leaf.transform().position(), {10, 1, 2});
  EXPECT_GT(leaf.transform().worldChangeCount(), leafCount);
  EXPECT_EQ(still.transform().worldChangeCount(), stillCount);

  // A turn of the middle reaches the leaf's cached pose too.
  mid.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_EQ(Take(), (std::vector<Transform*>{&leaf.transform()}));
  // The quarter turn about y takes the leaf's offset (0, 0, 2) to (2, 0, 0) while mid stays at
  // (10, 1, 0), hence (12, 1, 0).
  ExpectNear(leaf.transform().position(), {12, 1, 0});
  ExpectNear(leaf.transform().forward(), {1, 0, 0});

  // Moving the leaf under another parent moves it in the world.
  leaf.transform().SetParent(&still.transform(), false);
  EXPECT_EQ(Take(), (std::vector<Transform*>{&leaf.transform()}));
  // Passing false kept the local (0, 0, 2), and the new parent sits unrotated at the origin, so
  // world equals local.
  ExpectNear(leaf.transform().position(), {0, 0, 2});

  feed.Unwatch(leaf.transform(), reader);
  leaf.transform().SetLocalPosition({1, 1, 1});
  EXPECT_TRUE(Take().empty()) << "unwatched";
}

TEST_F(TransformFeedTest, DestroyedTransformsAreNeverHandedOver) {
  SceneObject& a = scene().CreateObject("A");
  scene().transformFeed().Watch(a.transform(), reader);
  // Without this drain, an entry queued by watching could not be told from the one the move below
  // queues.
  Take();
  a.transform().SetLocalPosition({1, 0, 0});
  scene().Destroy(a);
  RunFrames(1);  // memory goes; the queue must not keep it
  EXPECT_TRUE(Take().empty());
}

TEST_F(TransformFeedTest, ReadersAreIndependent) {
  TransformFeed& feed = scene().transformFeed();
  const int other = feed.OpenReader();
  SceneObject& a = scene().CreateObject("A");
  feed.Watch(a.transform(), reader);
  feed.Watch(a.transform(), other);
  Take();
  std::vector<Transform*> out;
  // Both readers are now drained, so the counts below come from the two moves and not from the
  // watching.
  feed.Take(other, out);
  a.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(Take().size(), 1u);
  a.transform().SetLocalPosition({2, 0, 0});  // after the first reader looked: new for it
  EXPECT_EQ(Take().size(), 1u);
  out.clear();
  feed.Take(other, out);
  EXPECT_EQ(out.size(), 1u) << "the second reader hears of both moves once";
  feed.CloseReader(other);
  EXPECT_THROW(feed.Take(other, out), std::logic_error);
}

}  // namespace
