// AsyncEffector: the immutable options of one tween (easing curve, completion action, delay,
// pass count, clock). Built by callers of every tween operation; an absent effector becomes the
// default one (ease in and out, no delay, one pass, Update clock).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/easing_curve.h"
#include "tweens/lerp_curves.h"
#include "tweens/time_steps.h"

namespace AsyncOperands {

class AsyncEffector {
 public:
  /// Curve 3t² − 2t³ (keys (0, 0) and (1, 1), slopes 0), no delay, loop 0, Update, no action.
  AsyncEffector();
  /// With `lerpCurve` given, that curve itself is used and `curves` is ignored; otherwise the
  /// built-in curve of `curves`, and a value outside LerpCurves throws std::out_of_range naming
  /// "curves". `delay` is real seconds before the first pass; `loop` is the pass count (−1:
  /// endless; 0 or 1: one pass; N ≥ 2: N passes; other negatives: one pass).
  explicit AsyncEffector(LerpCurves curves, float delay = 0, int loop = 0,
                         TimeSteps timeSteps = TimeSteps::Update,
                         std::shared_ptr<const platform::EasingCurve> lerpCurve = nullptr,
                         std::function<void()> onComplete = nullptr);

  const platform::EasingCurve& lerpCurve() const { return *lerpCurve_; }
  /// The curve object itself, shared with whoever gave it.
  const std::shared_ptr<const platform::EasingCurve>& sharedLerpCurve() const { return lerpCurve_; }
  const std::function<void()>& onComplete() const { return onComplete_; }
  float delay() const { return delay_; }
  int loop() const { return loop_; }
  TimeSteps timeStep() const { return timeStep_; }

  /// The two-key curve a LerpCurves value names (immutable and shared by every effector);
  /// throws std::out_of_range naming "curves" for a value outside the enum.
  static std::shared_ptr<const platform::EasingCurve> BuiltInCurve(LerpCurves curves);
  /// The given effector, or a default one when it is empty.
  static AsyncEffector OrDefault(std::optional<AsyncEffector> effector);

 private:
  std::shared_ptr<const platform::EasingCurve> lerpCurve_;
  std::function<void()> onComplete_;
  float delay_ = 0;
  int loop_ = 0;
  TimeSteps timeStep_ = TimeSteps::Update;
};

}  // namespace AsyncOperands
