// The value routine every tween follows: the pass counter, the real-time delay, the missing-target
// check, the clock's step and write phase, and the completion action. A tween kind supplies only
// how it checks its target and writes one step; the tween operations start it on the runner.
#pragma once

#include <concepts>
#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/routine.h"
#include "tweens/async_effector.h"
#include "tweens/async_essentials.h"

namespace AsyncOperands {

/// A tween kind: Exists() tells whether its target still exists; Apply(t, step, curve) writes
/// the value for progress t (step: what the last step added to t).
template <class K>
concept TweenKind = requires(K& k, const K& ck, float f, const platform::EasingCurve& c) {
  { ck.Exists() } -> std::same_as<bool>;
  k.Apply(f, f, c);
};

class ValueRoutine {
 public:
  /// The routine for `kind`, unstarted; the kind holds the start value it read at the call.
  template <TweenKind Kind>
  static platform::Routine Run(Kind kind, float duration, AsyncEffector effector);

  /// start + (target − start)·c, unclamped so back curves overshoot; exactly `target` at c = 1.
  static float Blend(float start, float target, float c) {
    return c == 1.0f ? target : start + (target - start) * c;
  }
  static glm::vec3 Blend(glm::vec3 start, glm::vec3 target, float c) {
    return {Blend(start.x, target.x, c), Blend(start.y, target.y, c), Blend(start.z, target.z, c)};
  }
  static platform::Color Blend(platform::Color start, platform::Color target, float c) {
    return {Blend(start.r, target.r, c), Blend(start.g, target.g, c), Blend(start.b, target.b, c),
            Blend(start.a, target.a, c)};
  }
};

template <TweenKind Kind>
platform::Routine ValueRoutine::Run(Kind kind, float duration, AsyncEffector effector) {
  // Negative counts other than −1 mean one pass; folding them to 0 keeps the count from
  // running below INT_MIN.
  int passes = effector.loop() < -1 ? 0 : effector.loop();
  if (effector.delay() > 0) co_await platform::RealSeconds(effector.delay());
  const bool atEndOfFrame = effector.timeStep() == TimeSteps::EndOfFrame;
  const platform::EasingCurve& curve = effector.lerpCurve();
  for (;;) {
    float t = 0;
    do {
      if (!kind.Exists()) co_return;
      const float step = AsyncEssentials::GetTimer(duration, effector);
      t += step;
      if (atEndOfFrame) {
        co_await platform::EndOfFrame();
        // A target destroyed at once during the frame is not written to.
        if (!kind.Exists()) co_return;
      }
      kind.Apply(t, step, curve);
      co_await platform::NextFrame();
    } while (t < 1);
    if (passes == -1) continue;
    if (--passes > 0) continue;
    if (effector.onComplete()) effector.onComplete()();
    co_return;
  }
}

}  // namespace AsyncOperands
