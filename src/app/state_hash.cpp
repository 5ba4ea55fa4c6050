#include "app/state_hash.h"

#include <cstring>
#include <fmt/format.h>
#include <vector>

#include "platform/core/scene.h"

namespace app {
namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= kFnvPrime;
  }
}

void MixFloats(uint64_t& h, const float* f, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    float v = f[i] == 0.0f ? 0.0f : f[i];  // -0 and 0 are the same state
    Mix(h, &v, sizeof v);
  }
}

void MixTree(uint64_t& h, const platform::Transform& t) {
  const auto& o = t.object();
  Mix(h, o.name().data(), o.name().size());
  glm::vec3 p = t.position();
  glm::quat q = t.rotation();
  glm::vec3 s = t.lossyScale();
  MixFloats(h, &p.x, 3);
  float quat[4] = {q.x, q.y, q.z, q.w};
  MixFloats(h, quat, 4);
  MixFloats(h, &s.x, 3);
  for (int i = 0; i < t.childCount(); ++i) MixTree(h, *t.GetChild(i));
}

}  // namespace

uint64_t StateHash::Of(const platform::Scene& scene) {
  uint64_t h = kFnvOffset;
  std::vector<platform::SceneObject*> roots;
  scene.GetRootObjects(roots);
  for (const auto* root : roots) MixTree(h, root->transform());
  return h;
}

std::string StateHash::Hex(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace app
