// Runs every routine of the engine: starts them, resumes them in their frame phase, drives
// nested routines without symmetric transfer, stops them by handle or by owner, and runs
// delayed calls. Owned by the Engine; game code goes through Component::StartRoutine.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class Clock;
class Component;

/// One started routine and what it waits for.
struct RoutineTask {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost nested routine, the one that runs next
  Component* owner = nullptr;
  LiveId ownerId;
  WaitKind wait = WaitKind::None;
  long long waitFrame = 0;                      // frame in which the wait began
  bool waitInEndPhase = false;                  // the wait began during the end-of-frame phase
  double waitUntil = 0;                         // for the timed waits
  const std::function<bool()>* pred = nullptr;  // lives in the waiting coroutine's frame
  uint32_t generation = 0;
  bool active = false;
  bool running = false;
  bool stopRequested = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Clock& clock);
  ~RoutineScheduler();

  /// Runs the first step now and returns the handle; empty when the routine ended at once.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Stops one routine; a stopped routine runs nothing more. Safe from inside the routine.
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const Component& owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t runningCount() const { return activeCount_; }

  /// Calls `call` in the routine phase of the first frame at least `delaySeconds` of game time
  /// from now (next frame for zero or less). Skipped when the owner is gone.
  void Delay(Component& owner, float delaySeconds, std::function<void()> call);

  /// Frame phase 4: resumes routines waiting for a frame, for time or on a condition; runs
  /// delayed calls.
  void ResumeFramePhase();
  /// Frame phase 7: resumes end-of-frame waits.
  void ResumeEndOfFramePhase();

  /// The task whose routine is running now (for the waits in routine.h).
  static RoutineTask* Current();
  /// Records what the running task waits for (called by the waits in routine.h).
  static void SetWait(RoutineTask& task, WaitKind kind, float seconds);
  const Clock& clock() const { return clock_; }

 private:
  struct DelayedCall {
    Component* owner;
    LiveId ownerId;
    double due;
    long long frame;
    std::function<void()> call;
  };

  void Drive(uint32_t slot);
  void Finish(uint32_t slot);
  void Compact();
  bool DueInFramePhase(const RoutineTask& task) const;
  bool DueInEndPhase(const RoutineTask& task) const;
  RoutineTask* Find(RoutineHandle handle);

  Clock& clock_;
  std::deque<RoutineTask> tasks_;  // stable addresses: routines start routines
  std::vector<uint32_t> free_;
  std::vector<RoutineHandle> order_;  // running tasks in start order (stale entries skipped)
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedCall> delayedDue_;
  size_t activeCount_ = 0;
  bool inEndPhase_ = false;
  bool endOfFrameWaits_ = false;  // some routine may wait for the end of a frame
  bool needsCompact_ = false;
};

}  // namespace platform
