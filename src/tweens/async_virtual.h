// AsyncVirtual: the tween of a plain number, handed to a callback each step (camera field of view,
// blend-shape weights, meter displays), and the stop-everything call.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/routine.h"
#include "tweens/async_effector.h"

namespace AsyncOperands {

class AsyncVirtual {
 public:
  /// Tweens from `from` to `to` over `duration` seconds, passing each value to `action` (which
  /// may be empty). It has no target object: stop it by handle before what `action` touches goes.
  static platform::RoutineHandle Float(float from, float to, float duration,
                                       std::function<void(float)> action,
                                       std::optional<AsyncEffector> effector = std::nullopt);
  /// Stops every tween on the runner.
  static void KillAllAsyncs();
};

}  // namespace AsyncOperands
