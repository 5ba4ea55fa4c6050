// RigidbodyExtensions: make a rigid body kinematic or dynamic after a delay of real time, as a
// routine on `owner` that ends with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody.h"

namespace Velka::Helpers {

class RigidbodyExtensions {
 public:
  /// After `delay` real seconds, c kinematic := value, unless `c` was destroyed meanwhile.
  static platform::RoutineHandle SetKinematic(platform::Rigidbody& c, bool value,
                                              platform::Component& owner, float delay);
};

}  // namespace Velka::Helpers
