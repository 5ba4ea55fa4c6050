// Hold-to-repeat: the trigger wiring, the repeat routine and the pressed look.
#include "progression/stats/hold_button.h"

#include "platform/input/input.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"

namespace Velka::Stats {

void HoldButton::OnFirstFrame() {
  auto* down = GetComponent<platform::PointerDownTrigger>();
  if (!down) down = &object().AddComponent<platform::PointerDownTrigger>();
  auto* up = GetComponent<platform::PointerUpTrigger>();
  if (!up) up = &object().AddComponent<platform::PointerUpTrigger>();
  platform::Ref<HoldButton> self(this);
  down->AddListener([self] {
    if (self) self->HoldStart();
  });
  up->AddListener([self] {
    if (self) self->HoldEnd();
  });
}

void HoldButton::HoldStart() {
  if (!interactable()) return;
  StopRoutine(holdRoutine);  // a press whose release was lost
  holdRoutine = StartRoutine(HoldEnum());
  buttonValues.Down();
}

void HoldButton::HoldEnd() {
  if (holdRoutine) StopRoutine(holdRoutine);
  buttonValues.Up();
}

platform::Routine HoldButton::HoldEnum() {
  Click();
  co_await platform::Seconds(kFirstRepeatDelaySeconds);
  for (;;) {
    // The interface owns this press, so only the raw pointer state sees it held.
    if (!platform::Input::GetRawMouseButton(0) || !interactable()) co_return;
    Click();
    co_await platform::Seconds(kRepeatDelaySeconds);
  }
}

void HoldButton::Click() {
  // By index: a listener may add listeners.
  for (size_t i = 0; i < onClick.size(); ++i) {
    auto call = onClick[i];
    call();
  }
}

void HoldButton::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("buttonValues", buttonValues);
  f.Method("HoldStart", &HoldButton::HoldStart);
  f.Method("HoldEnd", &HoldButton::HoldEnd);
}

}  // namespace Velka::Stats
