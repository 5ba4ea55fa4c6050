// CoroutineOwner: the one runner every tween runs on, so a tween outlives the object it animates
// being switched off. Made on first use as the scene object "CoroutineOwner", kept across level
// loads. Tween operations start and stop their routines through it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "tweens/async_effector.h"

namespace AsyncOperands {

class CoroutineOwner : public platform::Component {
 public:
  /// The runner; tests false until GetInstance made it (and again once its engine is gone).
  static platform::Ref<CoroutineOwner> Instance;
  /// True while the runner exists.
  static bool hasInstance() { return static_cast<bool>(Instance); }

  /// The runner, made in the current engine's scene on the first call.
  static CoroutineOwner& GetInstance();
  /// Starts `routine` on the runner; its first step runs inside this call.
  static platform::RoutineHandle StartAsyncOperand(platform::Routine routine);
  /// Stops one routine on the runner (nothing more of it runs, not even its completion action);
  /// an empty handle does nothing.
  static void KillOperand(platform::RoutineHandle handle);
  /// Stops every routine on the runner.
  static void KillAllAsyncs();
  /// A plain timed wait, returned unstarted: the effector's delay in real time, then one pass of
  /// progress steps; the loop count and completion action play no part.
  static platform::Routine DefaultCoroutine(float duration, AsyncEffector effector);
};

}  // namespace AsyncOperands
