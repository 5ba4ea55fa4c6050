// Blending of poses: rotations by spherical blend, the rest linearly.
#include "platform/anim/animator_pose.h"

namespace platform {

// Moves one pose toward another in place, bone by bone and then the animator's own object,
// changing just the parts whose mask bit is set. A weight of zero or less leaves `into` untouched
// and one above 1 counts as 1, so nothing overshoots the target.
void AnimatorPose::BlendInto(AnimatorPose& into, const AnimatorPose& to, float t, uint32_t mask) {
  if (t <= 0.0f) return;
  if (t >= 1.0f) t = 1.0f;
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    if (!(mask & (1u << i))) continue;
    BoneOffset& a = into.bones[static_cast<size_t>(i)];
    const BoneOffset& b = to.bones[static_cast<size_t>(i)];
    a.rotation = glm::slerp(a.rotation, b.rotation, t);
    a.position = glm::mix(a.position, b.position, t);
  }
  if (mask & kSelfBit) {
    into.selfPosition = glm::mix(into.selfPosition, to.selfPosition, t);
    into.selfRotation = glm::slerp(into.selfRotation, to.selfRotation, t);
    into.selfScale = glm::mix(into.selfScale, to.selfScale, t);
    into.selfAlpha = into.selfAlpha + (to.selfAlpha - into.selfAlpha) * t;
  }
}

}  // namespace platform
