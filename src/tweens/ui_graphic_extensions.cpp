// Graphic colour tween: a value-routine kind over the four colour channels.
#include "tweens/ui_graphic_extensions.h"

#include <utility>

#include "platform/core/ref.h"
#include "tweens/coroutine_owner.h"
#include "tweens/value_routine.h"

namespace AsyncOperands {

namespace {

// AsyncColor stores the graphic's present colour and the goal in this kind and starts the value
// routine on the runner, which blends and sets the colour each frame until the pass ends or the
// graphic is gone.
struct ColorKind {
  platform::Ref<platform::Graphic> target;
  platform::Color start;
  platform::Color end;

  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float t, float, const platform::EasingCurve& curve) {
    // Opaque red to all zeros at 0.5 gives red 0.5, alpha 0.5; to fade only alpha, pass a target
    // with the same red, green and blue.
    target->SetColor(ValueRoutine::Blend(start, end, curve.Evaluate(t)));
  }
};

}  // namespace

platform::RoutineHandle UIGraphicExtensions::AsyncColor(platform::Graphic& graphic,
                                                        platform::Color target, float duration,
                                                        std::optional<AsyncEffector> effector) {
  ColorKind kind{platform::Ref<platform::Graphic>(&graphic), graphic.color(), target};
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(kind, duration, AsyncEffector::OrDefault(std::move(effector))));
}

}  // namespace AsyncOperands
