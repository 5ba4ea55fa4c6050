// The waits: each tells the scheduler what the running routine waits for.
#include "platform/core/routine.h"

#include "platform/core/clock.h"
#include "platform/core/routine_scheduler.h"

namespace platform {
namespace {

RoutineTask& Task() {
  RoutineTask* t = RoutineScheduler::Current();
  // Awaiting outside a started routine is a programming error; fail loudly, not silently.
  if (!t) std::terminate();
  return *t;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle) const {
  RoutineScheduler::SetWait(Task(), WaitKind::NextFrame, 0);
}

void EndOfFrame::await_suspend(Routine::Handle) const {
  RoutineScheduler::SetWait(Task(), WaitKind::EndOfFrame, 0);
}

void Seconds::await_suspend(Routine::Handle) const {
  if (seconds <= 0.0f) {
    RoutineScheduler::SetWait(Task(), WaitKind::NextFrame, 0);
  } else {
    RoutineScheduler::SetWait(Task(), WaitKind::ScaledTime, seconds);
  }
}

void RealSeconds::await_suspend(Routine::Handle) const {
  if (seconds <= 0.0f) {
    RoutineScheduler::SetWait(Task(), WaitKind::NextFrame, 0);
  } else {
    RoutineScheduler::SetWait(Task(), WaitKind::RealTime, seconds);
  }
}

void While::await_suspend(Routine::Handle) const {
  RoutineTask& t = Task();
  RoutineScheduler::SetWait(t, WaitKind::While, 0);
  t.pred = &pred;
}

void Until::await_suspend(Routine::Handle) const {
  RoutineTask& t = Task();
  RoutineScheduler::SetWait(t, WaitKind::Until, 0);
  t.pred = &pred;
}

}  // namespace platform
