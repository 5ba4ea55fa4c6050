#include "platform/bullet/tree_rebalancer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace platform::bullet {
namespace {

constexpr int kRebalanceAfterChanges = 32;
// Step through the objects by this much (or the next number sharing no factor with the count)
// when inserting them again, so neighbours along the track go in far apart.
constexpr int64_t kScatterStride = 7919;

btDbvt& TreeOf(btDbvtBroadphase& broadphase, const btDbvtProxy& proxy) {
  // Proxies that stayed still long enough live in the fixed set.
  return broadphase.m_sets[proxy.stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0];
}

}  // namespace

void TreeRebalancer::Rebalance(btDbvtBroadphase& broadphase, btCollisionObjectArray& objects) {
  const int n = objects.size();
  if (changes_ < std::max(kRebalanceAfterChanges, n / 8)) return;
  changes_ = 0;
  if (n == 0) return;
  // Bullet's own rebuilds are either slow (bottom-up) or make loose trees (top-down); inserting
  // again in a scattered order makes a tree as good as random insertion, in a few ms per 10,000.
  auto proxyAt = [&](int64_t i) {
    return static_cast<btDbvtProxy*>(objects[static_cast<int>(i)]->getBroadphaseHandle());
  };
  for (int i = 0; i < n; ++i) {
    btDbvtProxy* proxy = proxyAt(i);
    TreeOf(broadphase, *proxy).remove(proxy->leaf);
  }
  int64_t stride = kScatterStride;
  while (std::gcd(stride, static_cast<int64_t>(n)) != 1) ++stride;  // visits each object once
  for (int64_t k = 0; k < n; ++k) {
    btDbvtProxy* proxy = proxyAt(k * stride % n);
    proxy->leaf = TreeOf(broadphase, *proxy)
                      .insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
  }
}

}  // namespace platform::bullet
