// Button: a control that clicks when a press that began on it is released over it. Its state
// colour (normal, pressed, disabled) tints its target Graphic. A non-interactable button still
// takes the press (it is in the way) but does not click. The InterfaceEventSystem drives it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/authored_event.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

namespace platform {

class Button : public Component {
 public:
  using Listener = std::function<void()>;

  bool interactable() const { return interactable_; }
  /// Turning it off ends a press in progress without a click.
  void SetInteractable(bool on);

  /// The graphic the state colour tints; the Graphic on the same object when none is set.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g);

  Color normalColor() const { return normalColor_; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }
  void SetNormalColor(Color c);
  void SetPressedColor(Color c);
  void SetDisabledColor(Color c);

  /// Code listeners, called in the order added before the authored onClick.
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  AuthoredEvent& onClick() { return onClick_; }

  /// Runs the listeners and onClick now, if interactable (what a completed press does).
  void Click();

  /// Pointer state, set by the InterfaceEventSystem: pressed on it and still over it.
  bool pressed() const { return pressed_; }
  void SetPressed(bool on);

  /// Scale it is drawn at: kPressedScale at once while pressed, springing back to 1 over
  /// kReleaseSeconds of real time after. Drawing only; the rectangle it is hit on never shrinks.
  static constexpr float kPressedScale = 0.92f;
  static constexpr float kReleaseSeconds = 0.12f;
  float DrawScale(double realSeconds);

  void Describe(Fields& fields) override;
  void OnCreate() override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = Color::white();
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  AuthoredEvent onClick_;
  std::vector<Listener> listeners_;
  bool pressed_ = false;
  float drawnScale_ = 1;
  double lastDrawnAt_ = 0;
};

}  // namespace platform
