// ArmStretch: the look of an arm rig's chain. Once the fighter has placed the bones for the frame,
// it stretches each bone's visual along the segment to the next bone, so a punch reaching far
// reads as one arm instead of beads on a string; the last bone's visual (under the glove) keeps
// its authored shape. It moves the visuals only, never the bones. Sits on the rig's own object,
// which lies below the fighter's, so its after-animation hook runs after the placement.
#pragma once

#include <cstdint>
#include <vector>

#include "arms/player_arm.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class ArmStretch : public platform::Component {
 public:
  /// Shorter segments than this (world units) keep the visual's last direction.
  static constexpr float kMinSegmentLength = 1e-5f;

  /// Lays visual i over the segment from bone i to bone i + 1, for every bone but the last.
  /// Inner ends run half their segment past the joint, so neighbours overlap where both are
  /// full width; the shoulder end and the end at the glove run one visual radius past. A
  /// visual's width (its local x and z scale) is kept; bones are taken to scale uniformly.
  /// After the placement; allocates nothing.
  void Stretch();

  /// Stretches when a bone or visual moved since the last stretch (a rig standing still, such as
  /// a dormant fighter's, costs a check).
  void OnAfterAnimation() override;
  /// Held, the hook skips even its check, from after its next one on (this frame's placement
  /// may come first): for a rig whose bones nothing moves meanwhile (a resting fighter: no
  /// poses written, no placement). Let go, it looks again and stretches whatever moved while it
  /// was held. Not stored.
  void SetHeld(bool held) {
    holdAfterCheck_ = held;
    if (!held) held_ = false;
  }
  void Describe(platform::Fields& f) override;

  platform::Ref<PlayerArm> arm;
  /// The visual of each bone of the arm's chain, shoulder end first: a y-axis shape (capsule,
  /// cylinder) centred on its bone, a child of it.
  std::vector<platform::Ref<platform::Transform>> visuals;

 private:
  /// The sum of the bones' and visuals' world change counts: each only grows, so an equal sum
  /// means none moved.
  uint64_t PoseSum() const;
  uint64_t stretchedSum_ = ~uint64_t{0};  // after the last stretch; none yet
  bool holdAfterCheck_ = false;
  bool held_ = false;
};
