// The tween runner: made lazily in the current engine's scene and remembered through a Ref, so a
// runner whose engine went away (a test's engine, say) is made again instead of used.
#include "tweens/coroutine_owner.h"

#include <utility>

#include "platform/core/engine.h"
#include "tweens/async_essentials.h"
#include "tweens/tween_types.h"

namespace AsyncOperands {

platform::Ref<CoroutineOwner> CoroutineOwner::Instance;

CoroutineOwner& CoroutineOwner::GetInstance() {
  if (CoroutineOwner* runner = Instance.get()) return *runner;
  RegisterTweenTypes();
  platform::SceneObject& object =
      platform::Engine::Current().scene().CreateObject("CoroutineOwner");
  object.KeepAcrossLoads();
  CoroutineOwner& runner = object.AddComponent<CoroutineOwner>();
  Instance = &runner;
  return runner;
}

platform::RoutineHandle CoroutineOwner::StartAsyncOperand(platform::Routine routine) {
  return GetInstance().StartRoutine(std::move(routine));
}

void CoroutineOwner::KillOperand(platform::RoutineHandle handle) {
  if (!handle) return;
  // No runner: nothing of ours is running, and none is made just to stop nothing.
  if (CoroutineOwner* runner = Instance.get()) runner->StopRoutine(handle);
}

void CoroutineOwner::KillAllAsyncs() {
  if (CoroutineOwner* runner = Instance.get()) runner->StopAllRoutines();
}

platform::Routine CoroutineOwner::DefaultCoroutine(float duration, AsyncEffector effector) {
  if (effector.delay() > 0) co_await platform::RealSeconds(effector.delay());
  const bool atEndOfFrame = effector.timeStep() == TimeSteps::EndOfFrame;
  float t = 0;
  while (t < 1) {
    t += AsyncEssentials::GetTimer(duration, effector);
    if (atEndOfFrame) {
      co_await platform::EndOfFrame();
    } else {
      co_await platform::NextFrame();
    }
  }
}

}  // namespace AsyncOperands
