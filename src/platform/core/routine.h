// Routines: timed behaviour written as C++20 coroutines.
//
//   Routine Blink(Renderer& r) {
//     for (;;) { r.SetEnabled(!r.enabled()); co_await Seconds(0.5f); }
//   }
//   handle_ = StartRoutine(Blink(renderer));
//
// A function returning Routine does nothing until started. A lambda's captures live in the
// lambda object, not in the routine: start a capturing lambda only while the lambda outlives
// the routine (a named local or member), never as a temporary `[&]() -> Routine {...}()`.
// StartRoutine runs the first step at once, inside the call. Waits and the frame phase in which
// each resumes (see engine.h):
//   NextFrame()        next frame, routine phase
//   Seconds(s)         routine phase of the first frame at least s scaled seconds later
//   RealSeconds(s)     likewise in real (unscaled) time; goes on while the game is paused
//   While(p) / Until(p) routine phase of the first frame where p() is false / true; no wait at
//                      all when it already is
//   EndOfFrame()       end-of-frame phase of this frame (of the next when awaited there)
//   another Routine    runs it as a nested routine at once; resumes when it ends
// A wait of zero or fewer seconds resumes next frame. The scheduler resumes every routine itself,
// nested ones included: no await_suspend here returns or resumes another coroutine (the planned
// web build lacks symmetric transfer).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/coroutine.h"

namespace platform {

class RoutineScheduler;
struct RoutineTask;

/// Names a started routine. Stays valid (and harmless) after the routine ends.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: empty
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    coro::coroutine_handle<promise_type> parent;        // the routine awaiting this one
    coro::coroutine_handle<promise_type> pendingChild;  // a nested routine to run next
    std::exception_ptr exception;                       // thrown here, or by a nested routine
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it nested.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle awaiting) noexcept {
    awaiting_ = awaiting;
    awaiting.promise().pendingChild = Release();
    return true;
  }
  /// Rethrows what the nested routine threw, in the routine that awaited it.
  void await_resume() const {
    if (awaiting_ && awaiting_.promise().exception) {
      std::rethrow_exception(std::exchange(awaiting_.promise().exception, {}));
    }
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
  Handle awaiting_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, ScaledTime, RealTime, While, Until };

// Waits. Each is an awaitable that tells the scheduler what the running routine waits for.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle) const;
};

struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle) const;
};

/// Scaled game seconds: stands still while the time scale is 0.
struct Seconds : WaitBase {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle) const;
};

/// Real seconds, unaffected by the time scale.
struct RealSeconds : WaitBase {
  explicit RealSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle) const;
};

/// Waits while the predicate holds.
struct While {
  explicit While(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return !pred(); }
  void await_suspend(Routine::Handle) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds.
struct Until {
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle) const;
  void await_resume() const noexcept {}
};

}  // namespace platform
