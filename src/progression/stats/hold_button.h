// A press-and-hold buy control: buys once on press, then keeps buying while the pointer stays
// down and the control stays interactable. It needs a pointer-down and a pointer-up trigger on
// its object (added on the first frame when missing); the shop row's StatUI binds its purchase
// to onClick and switches the control through SetInteractable.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "progression/stats/button_values.h"

namespace Velka::Stats {

class HoldButton : public platform::Component {
 public:
  using ButtonValues = Velka::Stats::ButtonValues;

  /// The wait after the first click before the repeats start, in scaled seconds.
  static constexpr float kFirstRepeatDelaySeconds = 0.25f;
  /// The wait between repeats, in scaled seconds.
  static constexpr float kRepeatDelaySeconds = 0.1f;

  bool interactable() const { return buttonValues.interactable; }
  void SetInteractable(bool value) { buttonValues.SetInteractable(value); }

  /// Pointer down: when interactable, starts the repeat routine (first click at once), then
  /// shows the pressed state.
  void HoldStart();
  /// Pointer up: stops the repeat routine and shows the released state.
  void HoldEnd();

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;

  ButtonValues buttonValues;
  /// Invoked once per repeat.
  std::vector<std::function<void()>> onClick;
  platform::RoutineHandle holdRoutine;

 private:
  platform::Routine HoldEnum();
  void Click();
};

}  // namespace Velka::Stats
