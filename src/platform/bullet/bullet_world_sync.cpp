// BulletWorld's sync: the transform feed's moved transforms queue their entries, and one pass
// brings Bullet up to date with what was queued, colliders before bodies. A large run of new
// colliders is inserted afterwards in a scattered order, so both broadphase trees stay balanced.
#include <functional>
#include <numeric>

#include "platform/bullet/bullet_world_impl.h"
#include "platform/core/scene.h"
#include "platform/core/transform_feed.h"

namespace platform {
using bullet::kNoSlot;

namespace {

// A sync with at least this many colliders inserts the new ones in a scattered order: both
// broadphase trees then come out balanced, and each new object's pair search stays short.
constexpr size_t kScatterFrom = 64;
constexpr size_t kScatterStride = 7919;

template <class F>
void VisitScattered(size_t n, F&& visit) {
  if (n == 0) return;
  size_t stride = kScatterStride;
  while (std::gcd(stride, n) != 1) ++stride;  // visits each one once
  for (size_t k = 0; k < n; ++k) visit(k * stride % n);
}

}  // namespace

void BulletWorld::Impl::TakeMoved(bool afterPullBack) {
  if (!scene) return;
  scene->transformFeed().Take(feedReader, movedTransforms);
  // A re-parented transform is always among the moved ones, and so is everything below it.
  const uint64_t hierarchy = scene->hierarchyChangeCount();
  const bool reparented = hierarchy != seenHierarchy;
  seenHierarchy = hierarchy;
  for (const Transform* t : movedTransforms) {
    auto it = watchers.find(t);
    if (it == watchers.end()) continue;
    // What the write-back just moved is in Bullet already.
    for (ColliderEntry* e = it->second.colliders; e; e = e->nextOnTransform) {
      if (!(afterPullBack && e->body && e->body->pulledAt == steps)) Queue(*e, false, reparented);
    }
    for (BodyEntry* b = it->second.bodies; b; b = b->nextOnTransform) {
      if (!(afterPullBack && b->pulledAt == steps)) Queue(*b);
    }
  }
  movedTransforms.clear();
}

void BulletWorld::Impl::Sync(float dt) {
  ++syncs;
  // Colliders first: they tell their bodies what to rebuild.
  working.swap(pendingColliders);
  for (ColliderEntry* e : working) {
    if (e) e->pendingSlot = kNoSlot;
  }
  // A level's colliders come in track order; inserted in that order, both trees would become
  // lists. A large run is prepared in order (its entries lie together in memory) and inserted
  // afterwards in a scattered order.
  scattering = working.size() >= kScatterFrom;
  for (ColliderEntry* e : working) {
    if (e) SyncCollider(*e);
  }
  if (scattering) InsertScattered();
  scattering = false;
  working.clear();
  workingBodies.swap(pendingBodies);
  for (BodyEntry* b : workingBodies) {
    if (b) b->pendingSlot = kNoSlot;
  }
  for (BodyEntry* b : workingBodies) {
    if (b) SyncBody(*b, dt);
  }
  workingBodies.clear();
  queries.Rebalance();
  // Before the step: Bullet's pair search walks this tree for every new or moving object.
  simTree.Rebalance(broadphase, sim.getCollisionObjectArray());
  retired.clear();
}

void BulletWorld::Impl::InsertScattered() {
  // A large run of moves alone puts nothing aside.
  if (toQueryWorld.empty() && toSimWorld.empty()) return;
  VisitScattered(toQueryWorld.size(), [&](size_t i) { AddToQueryWorld(*toQueryWorld[i], true); });
  if (!toSimWorld.empty()) {
    // Their pair search waits for the next step, which does it tree against tree instead of
    // once for each of them; pairs of objects moved later are found as they move, as usual.
    broadphase.m_deferedcollide = true;
    deferredPairs = true;
  }
  VisitScattered(toSimWorld.size(), [&](size_t i) { InsertStatic(*toSimWorld[i]); });
  if (!toSimWorld.empty()) InMemoryOrder(sim.getCollisionObjectArray());
  toQueryWorld.clear();
  toSimWorld.clear();
}

// Bullet walks its object list several times a step (boxes, islands, kinematic state); in the
// scattered order of insertion each visit misses the cache. Between steps the list's order is
// free (islands are numbered afresh each step), so it is put back in memory order.
void BulletWorld::Impl::InMemoryOrder(btCollisionObjectArray& objects) {
  const int n = objects.size();
  if (n < 2) return;
  objects.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
    return std::less<const btCollisionObject*>()(a, b);
  });
  for (int i = 0; i < n; ++i) objects[i]->setWorldArrayIndex(i);
}

}  // namespace platform
