// GenericExtensions: stopping a tween by handle from any scene object, transform or component
// (targets keep the handle of their running tween and stop it before starting the next).
#pragma once

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace AsyncOperands {

class GenericExtensions {
 public:
  /// Same as CoroutineOwner::KillOperand(handle); `self` plays no part. An empty handle is fine.
  static void KillAsync(const platform::Object& self, platform::RoutineHandle handle);
};

}  // namespace AsyncOperands
