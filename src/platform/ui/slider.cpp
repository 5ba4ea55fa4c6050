// Slider value rules: clamped to the range, rounded for whole numbers, notifying on every change.
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/fields.h"

namespace platform {

float Slider::Constrain(float v) const {
  // Min first, then max, so a reversed range settles on max instead of failing.
  if (v < minValue_) v = minValue_;
  if (v > maxValue_) v = maxValue_;
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  float next = Constrain(v);
  if (next == value_) return;
  value_ = next;
  PlaceFillAndHandle();
  if (!notify) return;
  // By index: a listener may add listeners while this runs.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    Listener l = listeners_[i];  // the listener may clear the list
    l(value_);
  }
  onValueChanged_.Invoke();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (std::isnan(v)) return;
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v)) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  float span = maxValue_ - minValue_;
  if (span == 0) return 0;
  return (value_ - minValue_) / span;
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

void Slider::SetFillRect(RectTransform* fill) {
  fillRect_ = fill;
  PlaceFillAndHandle();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handleRect_ = handle;
  PlaceFillAndHandle();
}

void Slider::PlaceFillAndHandle() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    fill->SetAnchorMin({0.0f, fill->anchorMin().y});
    fill->SetAnchorMax({t, fill->anchorMax().y});
  }
  if (RectTransform* handle = handleRect_.get()) {
    handle->SetAnchorMin({t, handle->anchorMin().y});
    handle->SetAnchorMax({t, handle->anchorMax().y});
  }
}

void Slider::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("minValue", minValue_);
  f.Field("maxValue", maxValue_);
  f.Field("wholeNumbers", wholeNumbers_);
  f.Field("value", value_);
  f.Field("interactable", interactable_);
  f.Field("onValueChanged", onValueChanged_);
  f.Field("fillRect", fillRect_);
  f.Field("handleRect", handleRect_);
}

// Data files may give a value outside the range: bring it in quietly.
void Slider::OnCreate() {
  SetValueWithoutNotify(value_);
  PlaceFillAndHandle();
}

}  // namespace platform
