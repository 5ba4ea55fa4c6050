// Stretching the arm chain's visuals over the segments between the placed bones.
#include "arms/arm_stretch.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/fields.h"

namespace {

// The primitive shapes are 2 tall along their y axis at scale 1.
constexpr float kShapeHalfHeight = 1.0f;

}  // namespace

void ArmStretch::Stretch() {
  const PlayerArm* rig = arm.get();
  if (!rig) return;
  const size_t n = std::min(rig->armBones.size(), visuals.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    const platform::Transform* bone = rig->armBones[i].get();
    const platform::Transform* next = rig->armBones[i + 1].get();
    platform::Transform* visual = visuals[i].get();
    if (!bone || !next || !visual) continue;
    const float scale = std::fabs(bone->lossyScale().x);
    if (scale < kMinSegmentLength) continue;

    const glm::vec3 from = bone->position();
    const glm::vec3 seg = next->position() - from;
    const float d = glm::length(seg);
    const glm::vec3 dir = d >= kMinSegmentLength ? seg / d : visual->up();
    const glm::vec3 size = visual->localScale();
    const float radius = 0.5f * std::fabs(size.x) * scale;
    const float before = i == 0 ? radius : 0.5f * d;
    const float after = i + 2 == n ? radius : 0.5f * d;

    // The shapes are the same either way up: turn whichever end of the bone's axis is nearer.
    const glm::vec3 up = bone->up();
    const glm::vec3 axis = glm::dot(up, dir) >= 0.0f ? up : -up;
    visual->SetRotation(glm::rotation(axis, dir) * bone->rotation());
    visual->SetPosition(from + dir * (0.5f * (d + after - before)));
    const float length = d + before + after;
    visual->SetLocalScale({size.x, 0.5f * length / (kShapeHalfHeight * scale), size.z});
  }
}

uint64_t ArmStretch::PoseSum() const {
  uint64_t sum = 0;
  if (const PlayerArm* rig = arm.get()) {
    for (const auto& bone : rig->armBones) sum += bone ? bone->worldChangeCount() : 0;
  }
  for (const auto& visual : visuals) sum += visual ? visual->worldChangeCount() : 0;
  return sum;
}

void ArmStretch::OnAfterAnimation() {
  if (held_) return;
  held_ = holdAfterCheck_;
  // Stretch is a function of the poses it reads alone: unchanged, it would write the same.
  if (PoseSum() == stretchedSum_) return;
  Stretch();
  stretchedSum_ = PoseSum();
}

void ArmStretch::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("arm", arm);
  f.Field("visuals", visuals);
  f.Method("Stretch", &ArmStretch::Stretch);
}
