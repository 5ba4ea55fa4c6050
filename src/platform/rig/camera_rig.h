// CameraRig: a virtual camera. It places its own object behind a follow target (and turns it to
// a look-at target), and carries a lens field of view and a noise channel. It draws nothing: the
// CameraRigSystem picks the active rig of highest priority each frame and puts its pose, noise
// and field of view on the main camera. A rig lives on an object of its own, never on the camera
// it drives. Switch a rig on or off with its enabled flag or its object's active flag.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/rig/camera_noise.h"

namespace platform {

/// Where a rig's follow offset is measured: along the world axes (the view keeps its heading
/// when the target turns) or along the target's own axes (the view turns with it).
enum class RigOffsetSpace : uint8_t { World, Target };

class CameraRig : public Component {
 public:
  static constexpr float kDefaultBlendSeconds = 0.5f;

  /// The transform the rig follows; none leaves the rig where its object stands.
  Transform* follow() const { return follow_.get(); }
  void SetFollow(Transform* target) { follow_ = target; }
  /// World units from the follow target to the rig, in offsetSpace() axes.
  glm::vec3 followOffset() const { return followOffset_; }
  void SetFollowOffset(glm::vec3 offset) { followOffset_ = offset; }
  RigOffsetSpace offsetSpace() const { return offsetSpace_; }
  void SetOffsetSpace(RigOffsetSpace space) { offsetSpace_ = space; }
  /// The transform the rig faces; none keeps the rotation of the rig's object.
  Transform* lookAt() const { return lookAt_.get(); }
  void SetLookAt(Transform* target) { lookAt_ = target; }

  /// Lens vertical field of view in degrees, read every frame.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  /// The noise channel: set its gains at any time (valid as long as the rig).
  CameraNoise& noise() { return noise_; }
  const CameraNoise& noise() const { return noise_; }

  /// Of the active rigs, the highest priority drives the camera; ties go to the one switched on
  /// last.
  int priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }
  /// Seconds of the eased move from the previous view when this rig takes over (0: a cut).
  float blendInTime() const { return blendInTime_; }
  void SetBlendInTime(float seconds) { blendInTime_ = seconds; }

  /// Moves the rig's object to its follow target and turns it to its look-at target.
  void Place();

  void Describe(Fields& fields) override;

 private:
  Ref<Transform> follow_;
  glm::vec3 followOffset_{0.0f, 3.0f, -6.0f};
  RigOffsetSpace offsetSpace_ = RigOffsetSpace::World;
  Ref<Transform> lookAt_;
  float fieldOfView_ = 60;
  CameraNoise noise_;
  int priority_ = 10;
  float blendInTime_ = kDefaultBlendSeconds;
};

}  // namespace platform

PL_ENUM(platform::RigOffsetSpace, {"World", platform::RigOffsetSpace::World},
        {"Target", platform::RigOffsetSpace::Target})
