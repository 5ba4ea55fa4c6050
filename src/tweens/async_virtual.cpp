// The plain-number tween: the value routine with no target object.
#include "tweens/async_virtual.h"

#include <utility>

#include "tweens/coroutine_owner.h"
#include "tweens/value_routine.h"

namespace AsyncOperands {

namespace {

// Float packs the two end values and the callback into this kind and starts the value routine on
// the runner, which calls Apply once a frame; Exists is constantly true, so the routine's target
// check never ends this tween.
struct FloatKind {
  float start;
  float target;
  std::function<void(float)> action;

  bool Exists() const { return true; }
  void Apply(float t, float, const platform::EasingCurve& curve) {
    // Calling an empty std::function throws, so a tween without an action just runs out its time.
    if (action) action(ValueRoutine::Blend(start, target, curve.Evaluate(t)));
  }
};

}  // namespace

platform::RoutineHandle AsyncVirtual::Float(float from, float to, float duration,
                                            std::function<void(float)> action,
                                            std::optional<AsyncEffector> effector) {
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(FloatKind{from, to, std::move(action)}, duration,
                        AsyncEffector::OrDefault(std::move(effector))));
}

void AsyncVirtual::KillAllAsyncs() { CoroutineOwner::KillAllAsyncs(); }

}  // namespace AsyncOperands
