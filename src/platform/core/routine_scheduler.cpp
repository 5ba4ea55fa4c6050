// The routine driver. Nested routines form a chain of coroutine frames through their promises'
// `parent` links; the driver always resumes the innermost one and walks the chain itself when a
// nested routine starts or ends, so no await_suspend ever resumes another coroutine.
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr double kTimeEpsilon = 1e-6;  // frame times are float sums: absorb their rounding

RoutineTask* gCurrentTask = nullptr;
RoutineScheduler* gCurrentScheduler = nullptr;

std::string Describe(const RoutineTask& t) {
  if (!t.owner || !Object::IsLive(t.ownerId)) return "a routine";
  return "a routine of " + std::string(t.owner->typeName()) + " on '" + t.owner->name() + "'";
}

std::string What(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace

RoutineScheduler::RoutineScheduler(Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineTask* RoutineScheduler::Current() { return gCurrentTask; }

void RoutineScheduler::SetWait(RoutineTask& task, WaitKind kind, float seconds) {
  RoutineScheduler& s = *gCurrentScheduler;
  if (kind == WaitKind::EndOfFrame) s.endOfFrameWaits_ = true;
  task.wait = kind;
  task.waitFrame = s.clock_.frameCount();
  task.waitInEndPhase = s.inEndPhase_;
  task.pred = nullptr;
  if (kind == WaitKind::ScaledTime) task.waitUntil = s.clock_.time() + seconds;
  if (kind == WaitKind::RealTime) task.waitUntil = s.clock_.realtimeSinceStartup() + seconds;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(tasks_.size());
    tasks_.emplace_back();
  }
  RoutineTask& t = tasks_[slot];
  uint32_t generation = t.generation + 1;
  if (generation == 0) generation = 1;
  t = RoutineTask{};
  t.generation = generation;
  t.root = t.leaf = routine.Release();
  t.owner = &owner;
  t.ownerId = owner.id();
  t.active = true;
  ++owner.routineCount_;
  ++activeCount_;
  RoutineHandle handle{slot, generation};
  order_.push_back(handle);
  Drive(slot);
  return tasks_[slot].active && tasks_[slot].generation == generation ? handle : RoutineHandle{};
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) {
  if (!handle || handle.slot >= tasks_.size()) return nullptr;
  RoutineTask& t = tasks_[handle.slot];
  return t.active && t.generation == handle.generation ? &t : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->Find(handle) != nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  RoutineTask* t = Find(handle);
  if (!t) return;
  if (t->running) {
    t->stopRequested = true;  // finished by Drive once its step returns
  } else {
    Finish(handle.slot);
  }
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
  for (size_t i = 0; i < order_.size() && owner.routineCount_ > 0; ++i) {
    RoutineTask* t = Find(order_[i]);
    if (t && t->owner == &owner) Stop(order_[i]);
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < order_.size(); ++i) Stop(order_[i]);
  delayed_.clear();
}

void RoutineScheduler::Drive(uint32_t slot) {
  RoutineTask& t = tasks_[slot];
  RoutineTask* previousTask = gCurrentTask;
  RoutineScheduler* previousScheduler = gCurrentScheduler;
  gCurrentTask = &t;
  gCurrentScheduler = this;
  t.running = true;
  bool finished = false;
  for (;;) {
    Routine::Handle h = t.leaf;
    t.wait = WaitKind::None;
    t.pred = nullptr;
    h.resume();
    if (t.stopRequested) break;
    Routine::promise_type& p = h.promise();
    if (p.pendingChild) {  // a nested routine: run its first step now
      Routine::Handle child = std::exchange(p.pendingChild, {});
      child.promise().parent = h;
      t.leaf = child;
      continue;
    }
    if (h.done()) {
      Routine::Handle parent = p.parent;
      if (!parent) {
        if (p.exception) {
          Log::Error(Describe(t) + " threw: " + What(p.exception));
        }
        finished = true;
        break;
      }
      // The awaiting routine resumes at once, and rethrows what the nested one threw.
      parent.promise().exception = std::exchange(p.exception, {});
      h.destroy();
      t.leaf = parent;
      continue;
    }
    if (t.wait == WaitKind::None) {
      // Suspended on an awaitable the scheduler does not know: resume it next frame.
      SetWait(t, WaitKind::NextFrame, 0);
    }
    break;
  }
  t.running = false;
  gCurrentTask = previousTask;
  gCurrentScheduler = previousScheduler;
  if (finished || t.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
  RoutineTask& t = tasks_[slot];
  if (!t.active) return;
  t.active = false;
  Routine::Handle h = t.leaf;
  while (h) {
    Routine::Handle parent = h.promise().parent;
    // Stopped just as it awaited a nested routine: that one never started, and is ours to free.
    if (Routine::Handle child = std::exchange(h.promise().pendingChild, {})) child.destroy();
    h.destroy();
    h = parent;
  }
  t.root = t.leaf = {};
  if (t.owner && Object::IsLive(t.ownerId)) --t.owner->routineCount_;
  t.owner = nullptr;
  --activeCount_;
  free_.push_back(slot);
  needsCompact_ = true;
}

bool RoutineScheduler::DueInFramePhase(const RoutineTask& t) const {
  if (t.running || clock_.frameCount() <= t.waitFrame) return false;
  switch (t.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledTime:
      return clock_.time() + kTimeEpsilon >= t.waitUntil;
    case WaitKind::RealTime:
      return clock_.realtimeSinceStartup() + kTimeEpsilon >= t.waitUntil;
    case WaitKind::While:
      return !(*t.pred)();
    case WaitKind::Until:
      return (*t.pred)();
    default:
      return false;
  }
}

bool RoutineScheduler::DueInEndPhase(const RoutineTask& t) const {
  if (t.running || t.wait != WaitKind::EndOfFrame) return false;
  return clock_.frameCount() > t.waitFrame || !t.waitInEndPhase;
}

void RoutineScheduler::ResumeFramePhase() {
  const size_t n = order_.size();  // routines started during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    RoutineHandle h = order_[i];
    RoutineTask* t = Find(h);
    if (!t) continue;
    bool due = false;
    try {
      due = DueInFramePhase(*t);
    } catch (...) {
      Log::Error(Describe(*t) + ": its wait condition threw: " + What(std::current_exception()));
      Finish(h.slot);
      continue;
    }
    if (due) Drive(h.slot);
  }

  if (!delayed_.empty()) {
    delayedDue_.clear();
    auto keep = delayed_.begin();
    for (auto& call : delayed_) {
      if (!Object::IsLive(call.ownerId)) continue;
      if (clock_.frameCount() > call.frame && clock_.time() + kTimeEpsilon >= call.due) {
        delayedDue_.push_back(std::move(call));
      } else {
        // Until a call is removed, keep points at the call itself: a self-move would empty its
        // std::function under libc++, losing every pending call.
        if (&*keep != &call) *keep = std::move(call);
        ++keep;
      }
    }
    delayed_.erase(keep, delayed_.end());
    for (auto& call : delayedDue_) {
      if (!Object::IsLive(call.ownerId)) continue;
      try {
        call.call();
      } catch (...) {
        Log::Error("A delayed call on '" + call.owner->name() +
                   "' threw: " + What(std::current_exception()));
      }
    }
    delayedDue_.clear();
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFramePhase() {
  if (!endOfFrameWaits_) return;  // most frames nobody waits here: skip the scan
  endOfFrameWaits_ = false;       // waits made from here on set it again
  inEndPhase_ = true;
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineHandle h = order_[i];
    RoutineTask* t = Find(h);
    if (t && DueInEndPhase(*t)) Drive(h.slot);
  }
  inEndPhase_ = false;
  Compact();
}

void RoutineScheduler::Delay(Component& owner, float delaySeconds, std::function<void()> call) {
  delayed_.push_back(DelayedCall{&owner, owner.id(), clock_.time() + std::max(0.0f, delaySeconds),
                                 clock_.frameCount(), std::move(call)});
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [this](RoutineHandle h) { return Find(h) == nullptr; }),
               order_.end());
}

}  // namespace platform
