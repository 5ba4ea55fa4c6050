// The rig's own placement; the choice of rig and the blend are the system's.
#include "platform/rig/camera_rig.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace platform {
namespace {

constexpr float kMinLookDistance = 1e-5f;  // closer than this the facing is undefined: keep it

}  // namespace

void CameraRig::Place() {
  Transform& self = transform();
  if (const Transform* target = follow_.get()) {
    const glm::vec3 offset = offsetSpace_ == RigOffsetSpace::Target
                                 ? target->TransformDirection(followOffset_)
                                 : followOffset_;
    const glm::vec3 p = target->position() + offset;
    if (p != self.position()) self.SetPosition(p);
  }
  if (const Transform* target = lookAt_.get()) {
    const glm::vec3 dir = target->position() - self.position();
    if (glm::length(dir) > kMinLookDistance) {
      const glm::quat q = LookRotation(dir);
      if (q != self.rotation()) self.SetRotation(q);
    }
  }
}

void CameraRig::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("follow", follow_);
  f.Field("followOffset", followOffset_);
  f.Field("offsetSpace", offsetSpace_);
  f.Field("lookAt", lookAt_);
  f.Field("fieldOfView", fieldOfView_);
  f.Field("noise", noise_);
  f.Field("priority", priority_);
  f.Field("blendInTime", blendInTime_);
}

}  // namespace platform
