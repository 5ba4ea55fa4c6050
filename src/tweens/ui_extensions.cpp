// Slider and image tweens: value-routine kinds that write through the elements' own setters.
#include "tweens/ui_extensions.h"

#include <utility>

#include "platform/core/ref.h"
#include "tweens/coroutine_owner.h"
#include "tweens/value_routine.h"

namespace AsyncOperands {

namespace {

using platform::EasingCurve;
using platform::Image;
using platform::Ref;
using platform::Slider;

// Both operations read the element's present value in the call, store it with the goal in a kind
// and start the value routine on the runner. The routine checks the Ref before each write, so an
// element destroyed midway ends the tween without its completion action.
struct SliderKind {
  Ref<Slider> target;
  float start;
  float end;

  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float t, float, const EasingCurve& curve) {
    // A back curve can pass the goal: 20 to 80 at curve value 1.1 asks for 86, and the slider
    // limits it.
    target->SetValue(ValueRoutine::Blend(start, end, curve.Evaluate(t)));
  }
};

struct FillKind {
  Ref<Image> target;
  float start;
  float end;

  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float t, float, const EasingCurve& curve) {
    // From 1 to 0.25 at curve value 0.5 this writes 0.625.
    target->SetFillAmount(ValueRoutine::Blend(start, end, curve.Evaluate(t)));
  }
};

}  // namespace

platform::RoutineHandle UIExtensions::AsyncValue(Slider& slider, float targetValue, float duration,
                                                 std::optional<AsyncEffector> effector) {
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(SliderKind{Ref<Slider>(&slider), slider.value(), targetValue}, duration,
                        AsyncEffector::OrDefault(std::move(effector))));
}

platform::RoutineHandle UIExtensions::AsyncFillAmount(Image& image, float targetValue,
                                                      float duration,
                                                      std::optional<AsyncEffector> effector) {
  // The fill is read before any delay, so changes made while waiting are overwritten.
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(FillKind{Ref<Image>(&image), image.fillAmount(), targetValue}, duration,
                        AsyncEffector::OrDefault(std::move(effector))));
}

}  // namespace AsyncOperands
