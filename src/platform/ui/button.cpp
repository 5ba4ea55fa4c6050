// Button state and click: the tint follows interactable and pressed; a click runs the code
// listeners, then the authored calls.
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/fields.h"

namespace platform {

void Button::OnCreate() {
  // A graphic that is already set wins; the lookup is a fallback, made before the first tint.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  if (!interactable_) {
    g->SetTint(disabledColor_);
  } else {
    g->SetTint(pressed_ ? pressedColor_ : normalColor_);
  }
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Without this, a button switched off in mid-press would come back in its pressed colour.
  if (!on) pressed_ = false;
  ApplyTint();
}

void Button::SetTargetGraphic(Graphic* g) {
  // The tint multiplies the graphic's own colour, so the old graphic would keep the state colour
  // unless reset to white.
  if (Graphic* old = targetGraphic_.get(); old && old != g) old->SetTint(Color::white());
  targetGraphic_ = g;
  ApplyTint();
}

void Button::SetNormalColor(Color c) {
  normalColor_ = c;
  ApplyTint();
}

void Button::SetPressedColor(Color c) {
  pressedColor_ = c;
  ApplyTint();
}

void Button::SetDisabledColor(Color c) {
  disabledColor_ = c;
  ApplyTint();
}

void Button::SetPressed(bool on) {
  pressed_ = on && interactable_;
  ApplyTint();
}

// Advances by the time since the last call, taken as 0 if the clock went back. After a press at
// 0.92, a step of 0.03 s gives 0.92 + 0.08 * 0.03 / 0.12 = 0.94, and the min stops the growth at
// 1.
float Button::DrawScale(double realSeconds) {
  const auto dt = static_cast<float>(std::max(realSeconds - lastDrawnAt_, 0.0));
  lastDrawnAt_ = realSeconds;
  if (pressed_) {
    drawnScale_ = kPressedScale;
  } else if (drawnScale_ < 1) {
    drawnScale_ = std::min(1.0f, drawnScale_ + (1 - kPressedScale) * dt / kReleaseSeconds);
  }
  return drawnScale_;
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // By index and by copy: a listener may add listeners or clear the list.
  const size_t count = listeners_.size();
  // The fixed count keeps a listener that adds another on each call from looping forever; the live
  // size keeps the index inside a list that was cleared. onClick_ is still invoked afterwards.
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    Listener l = listeners_[i];
    l();
  }
  onClick_.Invoke();
}

void Button::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("interactable", interactable_);
  f.Field("targetGraphic", targetGraphic_);
  f.Field("normalColor", normalColor_);
  f.Field("pressedColor", pressedColor_);
  f.Field("disabledColor", disabledColor_);
  f.Field("onClick", onClick_);
  f.Method("SetInteractable", &Button::SetInteractable);
}

}  // namespace platform
