// Options of a tween and the built-in two-key curves behind LerpCurves. The built-in curves are
// made once and shared: they never change, so a tween needs no curve of its own.
#include "tweens/async_effector.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace AsyncOperands {

namespace {

using platform::CurveKey;
using platform::EasingCurve;

// The slope of the back curves, taken as the single-precision value.
constexpr float kBackSlope = 4.22f;

std::shared_ptr<const EasingCurve> TwoKeys(float slope0, float slope1) {
  return std::make_shared<const EasingCurve>(
      std::vector<CurveKey>{{0.0f, 0.0f, slope0, slope0}, {1.0f, 1.0f, slope1, slope1}});
}

const std::shared_ptr<const EasingCurve>& EaseInOut() {
  static const auto curve = TwoKeys(0, 0);
  return curve;
}

}  // namespace

AsyncEffector::AsyncEffector() : lerpCurve_(EaseInOut()) {}

AsyncEffector::AsyncEffector(LerpCurves curves, float delay, int loop, TimeSteps timeSteps,
                             std::shared_ptr<const platform::EasingCurve> lerpCurve,
                             std::function<void()> onComplete)
    : lerpCurve_(lerpCurve ? std::move(lerpCurve) : BuiltInCurve(curves)),
      onComplete_(std::move(onComplete)),
      delay_(delay),
      loop_(loop),
      timeStep_(timeSteps) {}

std::shared_ptr<const EasingCurve> AsyncEffector::BuiltInCurve(LerpCurves curves) {
  static const std::shared_ptr<const EasingCurve> builtIn[] = {
      TwoKeys(1, 1),           // Lineer: t
      TwoKeys(0, 2),           // InSine: t²
      TwoKeys(2, 0),           // OutSine: 2t − t²
      TwoKeys(0, kBackSlope),  // InBack: dips below 0 first
      TwoKeys(kBackSlope, 0),  // OutBack: overshoots 1 before settling
  };
  const int index = static_cast<int>(curves);
  if (index < 0 || index > static_cast<int>(LerpCurves::OutBack)) {
    throw std::out_of_range("curves: " + std::to_string(index) +
                            " is not a LerpCurves value (0 to 4)");
  }
  return builtIn[index];
}

AsyncEffector AsyncEffector::OrDefault(std::optional<AsyncEffector> effector) {
  return effector ? std::move(*effector) : AsyncEffector();
}

}  // namespace AsyncOperands
