// AnimatorPose: one evaluated pose as offsets from rest: a rotation and a position offset per
// humanoid bone, and the animator's own object's position offset, rotation, scale factor and
// alpha factor (interface animations). Fixed size, so posing allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/humanoid_bone.h"

namespace platform {

struct BoneOffset {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
};

struct AnimatorPose {
  /// Mask bit of the animator's own object (bones use bit 1 << bone).
  static constexpr uint32_t kSelfBit = 1u << kHumanoidBoneCount;
  static constexpr uint32_t kAll = (kSelfBit << 1) - 1;

  std::array<BoneOffset, kHumanoidBoneCount> bones{};
  glm::vec3 selfPosition{0.0f};
  glm::quat selfRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 selfScale{1.0f};
  float selfAlpha = 1.0f;

  /// Back to rest (every offset identity).
  void Reset() { *this = AnimatorPose{}; }
  BoneOffset& operator[](HumanoidBone b) { return bones[static_cast<size_t>(b)]; }

  /// Moves the parts of `into` that `mask` names toward `to` by `t` (0: unchanged, 1: `to`).
  static void BlendInto(AnimatorPose& into, const AnimatorPose& to, float t, uint32_t mask);
};

}  // namespace platform
