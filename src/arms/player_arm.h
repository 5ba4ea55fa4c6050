// PlayerArm: the procedural arm of a fighter. Each frame after animation its owner either lays
// the bone chain `armBones` along the animated upper arm, forearm and hand, or stretches it
// towards a point with a sideways bend; the chain is the drawn arm. Also gives the direction of
// a punch's impact and the bone pulse played when the fists get stronger. The player and the
// enemies own two each and call exactly one placement per arm per frame.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class PlayerArm : public platform::Component {
 public:
  /// Seconds between the starts of two neighbouring bones' pulses (shoulder to hand).
  static constexpr float kPulseStaggerSeconds = 0.025f;
  /// Pace of each half of a pulse: 1 / its length in seconds.
  static constexpr float kPulseRatePerSecond = 7.0f;
  /// Peak scale of a pulse, a multiple of the bone's own scale.
  static constexpr float kPulseScale = 3.0f;

  /// Makes the per-bone arrays and notes each bone's local scale. On the owner's first frame,
  /// before any placement or pulse.
  void Init();
  /// Lays the chain along the animated arm: the first ceil(n / 2) bones from the upper arm to
  /// the forearm, the rest from the forearm to the hand. After animation; allocates nothing.
  void SetArmBonesToAnim();
  /// Stretches the chain from the upper arm towards `pos` (world), bent along world x by
  /// `xFunc` of each bone's distance from the bend's peak (negated for a left arm); the last
  /// bone faces `pos`. After animation; allocates nothing. An empty `xFunc` bends nothing.
  void SetArmPosition(glm::vec3 pos, const std::function<float(float)>& xFunc);
  /// Last bone's position minus the one before it (not normalised); zero with fewer than 2.
  glm::vec3 GetDir() const;
  /// Switches the bone offsets on; `owner` plays no part.
  void StartOffsets(platform::Component* owner);
  void StopOffsets();
  /// Starts the pulse on every bone. A pulse started during another runs alongside it.
  void OnUpgraded();

  void Describe(platform::Fields& f) override;

  platform::Ref<platform::Transform> sholderBone;  // not read
  platform::Ref<platform::Transform> armBone;      // upper arm of the animated skeleton
  platform::Ref<platform::Transform> forearmBone;
  platform::Ref<platform::Transform> handBone;
  std::vector<platform::Ref<platform::Transform>> armBones;  // shoulder end first
  bool isRight = false;                                      // the sign of the sideways bend
  float lerpRate = 0;                                        // not read
  float offsetRadius = 0;                                    // not read
  std::vector<glm::vec3> posses;                             // made by Init; not read
  std::vector<glm::vec3> offsets;        // added to each bone's position by SetArmPosition
  std::vector<glm::vec3> offsetTargets;  // made by Init; not read
  std::vector<glm::vec3> scales;         // each bone's local scale when Init ran
  bool isOffsetActive = false;

 private:
  /// Lays bones [first, last) from `from` to `to`, the k-th of them at k × step of the way.
  void LayAlong(size_t first, size_t last, const platform::Transform& from,
                const platform::Transform& to, float step);
  platform::Routine Pulse(size_t bone);
};
