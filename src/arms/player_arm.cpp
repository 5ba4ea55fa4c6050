// The arm rig's two placements, the punch direction and the bone pulse.
#include "arms/player_arm.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/services/log.h"

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

// With the arguments in this order a NaN comes out as 0.
float Clamp01(float v) { return std::max(0.0f, std::min(v, 1.0f)); }

// Normalised linear blend along the shorter way round.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  // q and -q are the same rotation; a negative dot means the blend would otherwise take the long
  // way.
  if (glm::dot(a, b) < 0.0f) b = -b;
  // The blend of two unit quaternions is shorter than 1, hence the normalising. glm::lerp expects
  // t within 0 to 1, which LayAlong's clamp ensures.
  return glm::normalize(glm::lerp(a, b, t));
}

// Turns `rotation` so its forward takes the place of its down axis and its up the place of its
// forward: the bone then runs along its up axis.
glm::quat AlongUp(glm::quat rotation) {
  const glm::vec3 up = rotation * kWorldUp;
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // For the identity rotation, the result's up axis is world +z and its forward is world -y.
  return platform::LookRotation(-up, forward);
}

}  // namespace

// Running this again resets the arrays and takes the scales afresh, so during a pulse it would
// note a swollen scale as the bone's own.
void PlayerArm::Init() {
  const size_t n = armBones.size();
  posses.assign(n, glm::vec3(0.0f));
  offsets.assign(n, glm::vec3(0.0f));
  offsetTargets.assign(n, glm::vec3(0.0f));
  scales.assign(n, glm::vec3(1.0f));
  bool missing = !armBone || !forearmBone || !handBone;
  for (size_t i = 0; i < n; ++i) {
    if (armBones[i]) {
      scales[i] = armBones[i]->localScale();
    } else {
      missing = true;
    }
  }
  // Only reported: the placements test the references themselves, and a missing chain bone keeps
  // the scale (1, 1, 1) in its slot.
  if (missing) {
    platform::Log::Error("PlayerArm on '" + object().name() +
                         "': a bone reference is missing; that part of the arm is not placed.");
  }
}

// Needs last <= armBones.size(). The way along comes from the index, so a missing bone leaves a
// gap and does not shift the others.
void PlayerArm::LayAlong(size_t first, size_t last, const platform::Transform& from,
                         const platform::Transform& to, float step) {
  const glm::vec3 fromPos = from.position();
  const glm::vec3 toPos = to.position();
  const glm::quat fromRot = from.rotation();
  const glm::quat toRot = to.rotation();
  for (size_t i = first; i < last; ++i) {
    platform::Transform* bone = armBones[i].get();
    if (!bone) continue;
    // The first bone of a run sits exactly on `from`. With 10 bones the step is 0.2, so each half
    // lies at 0, 0.2, 0.4, 0.6 and 0.8 of its way.
    const float s = Clamp01(static_cast<float>(i - first) * step);
    bone->SetPosition(glm::mix(fromPos, toPos, s));
    bone->SetRotation(Nlerp(fromRot, toRot, s));
  }
}

void PlayerArm::SetArmBonesToAnim() {
  const size_t n = armBones.size();
  // One missing skeleton bone leaves the whole chain where it was, not just its half; n == 0 would
  // divide by zero below.
  if (n == 0 || !armBone || !forearmBone || !handBone) return;
  const float step = 2.0f / static_cast<float>(n);
  // The first k bones up to the first k at least n / 2: ceil(n / 2) of them.
  const size_t upper = (n + 1) / 2;
  LayAlong(0, upper, *armBone, *forearmBone, step);
  LayAlong(upper, n, *forearmBone, *handBone, step);
}

void PlayerArm::SetArmPosition(glm::vec3 pos, const std::function<float(float)>& xFunc) {
  const size_t n = armBones.size();
  if (n == 0 || !armBone) return;
  const glm::vec3 base = armBone->position();
  // With 10 bones the peak is bone 6, so xFunc receives 6, 5, 4, 3, 2, 1, 0, 1, 2, 3 along the
  // chain.
  const long peak = 1 + static_cast<long>(n / 2);
  for (size_t i = 0; i < n; ++i) {
    platform::Transform* bone = armBones[i].get();
    if (!bone) continue;
    // Divides by n, not n - 1: the last of 10 bones stops at 0.9 of the way to `pos`, which leaves
    // it a direction to face.
    const float frac = Clamp01(static_cast<float>(i) / static_cast<float>(n));
    float bend = 0.0f;
    if (xFunc) {
      bend = xFunc(static_cast<float>(std::labs(static_cast<long>(i) - peak)));
      // A NaN would otherwise spread into the bone's position and from there into the rotations
      // below.
      if (std::isnan(bend)) bend = 0.0f;
    }
    if (!isRight) bend = -bend;
    const glm::vec3 offset = i < offsets.size() ? offsets[i] : glm::vec3(0.0f);
    bone->SetPosition(base + (pos - base) * frac + kWorldRight * bend + offset);
  }

  // Rotations need a second pass: each middle bone looks at the next one, which must already stand
  // in its place for this frame.
  const glm::quat armRotation = armBone->rotation();
  for (size_t i = 0; i < n; ++i) {
    platform::Transform* bone = armBones[i].get();
    if (!bone) continue;
    glm::quat rotation;
    // Tested before i == 0, so a chain of a single bone faces `pos`; it also keeps armBones[i + 1]
    // in range below.
    if (i == n - 1) {
      rotation = platform::LookRotation(pos - bone->position(), kWorldUp);
    } else if (i == 0) {
      rotation = armRotation;
    } else {
      platform::Transform* next = armBones[i + 1].get();
      const glm::vec3 toNext = next ? next->position() - bone->position() : glm::vec3(0.0f);
      rotation = platform::LookRotation(toNext, kWorldUp);
    }
    bone->SetRotation(AlongUp(rotation));
  }
}

glm::vec3 PlayerArm::GetDir() const {
  const size_t n = armBones.size();
  // The size test comes first because n - 2 would wrap round for a shorter chain. The result
  // reflects the latest placement, so call this after it.
  if (n < 2 || !armBones[n - 1] || !armBones[n - 2]) return glm::vec3(0.0f);
  return armBones[n - 1]->position() - armBones[n - 2]->position();
}

void PlayerArm::StartOffsets(platform::Component* owner) {
  (void)owner;
  isOffsetActive = true;
}

void PlayerArm::StopOffsets() { isOffsetActive = false; }

void PlayerArm::OnUpgraded() {
  // Pulses are not stopped by later ones: each runs its course beside the others.
  for (size_t i = 0; i < armBones.size(); ++i) StartRoutine(Pulse(i));
}

platform::Routine PlayerArm::Pulse(size_t i) {
  // Bone 0 waits 0 s and bone 4 waits 0.1 s, so the pulse runs down the arm.
  co_await platform::Seconds(static_cast<float>(i) * kPulseStaggerSeconds);
  // Checked after the wait, so an Init that runs in the meantime is still in time for this bone.
  if (i >= scales.size()) {
    platform::Log::Error("PlayerArm on '" + object().name() +
                         "': OnUpgraded before Init; the pulse is skipped.");
    co_return;
  }
  // Taken from Init's record, not from the bone's current scale, so a pulse that starts during
  // another neither grows from the swollen size nor ends on it.
  const glm::vec3 rest = scales[i];
  const glm::vec3 peak = rest * kPulseScale;
  float t = 0.0f;
  // Steps before it tests, so the last pass has t >= 1 and the clamp lands exactly on the peak. At
  // 60 frames a second t grows by about 0.117 a frame, which makes 9 frames for this half.
  do {
    t += platform::Time::FrameSeconds() * kPulseRatePerSecond;
    if (armBones[i]) armBones[i]->SetLocalScale(glm::mix(rest, peak, Clamp01(t)));
    co_await platform::NextFrame();
  } while (t < 1.0f);
  // The way back starts from 0 again, dropping any overshoot, and its last write is exactly the
  // rest scale. Overlapping pulses each write an absolute scale, so the later write in a frame
  // wins.
  t = 0.0f;
  do {
    t += platform::Time::FrameSeconds() * kPulseRatePerSecond;
    if (armBones[i]) armBones[i]->SetLocalScale(glm::mix(peak, rest, Clamp01(t)));
    co_await platform::NextFrame();
  } while (t < 1.0f);
}

void PlayerArm::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("sholderBone", sholderBone);
  f.Field("armBone", armBone);
  f.Field("forearmBone", forearmBone);
  f.Field("handBone", handBone);
  f.Field("armBones", armBones);
  f.Field("isRight", isRight);
  f.Field("lerpRate", lerpRate);
  f.Field("offsetRadius", offsetRadius);
  // These arrays are refilled by Init, yet they are described like the other fields, so whatever
  // walks the fields sees their run-time values.
  f.Field("posses", posses);
  f.Field("offsets", offsets);
  f.Field("offsetTargets", offsetTargets);
  f.Field("scales", scales);
  f.Field("isOffsetActive", isOffsetActive);
  f.Method("SetArmBonesToAnim", &PlayerArm::SetArmBonesToAnim);
  f.Method("StopOffsets", &PlayerArm::StopOffsets);
  f.Method("OnUpgraded", &PlayerArm::OnUpgraded);
}
