#include "platform/render/frame/fog_cull.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kMargin = 0.01f;    // a share of the fog's end: the shader's rounding
constexpr float kMostRoll = 1e-4f;  // the camera's right axis off level, as a sine

}  // namespace

FogCull FogCull::For(const DrawList& list) {
  FogCull f;
  const float rightY = list.view[1][0];  // the camera's right axis in the world, its y
  f.on_ = list.hasCamera && list.look.sky && list.look.fogEnd > list.look.fogStart &&
          std::abs(rightY) < kMostRoll;
  f.eye_ = list.cameraPosition;
  f.from_ = list.look.fogEnd * (1 + kMargin);
  return f;
}

bool FogCull::Hides(glm::vec3 center, float radius) const {
  if (!on_ || center.y + radius >= eye_.y) return false;
  const glm::vec3 d = center - eye_;
  const float near = from_ + radius;
  return glm::dot(d, d) > near * near;
}

bool FogCull::HidesBox(glm::vec3 lo, glm::vec3 hi) const {
  if (!on_ || hi.y >= eye_.y) return false;
  const glm::vec3 d = glm::clamp(eye_, lo, hi) - eye_;
  return glm::dot(d, d) > from_ * from_;
}

}  // namespace platform
