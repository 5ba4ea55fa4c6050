// Slider: a value within a range with change listeners. Listeners and the authored event fire on
// every change of the value, made by the user or by code (tweens, level flow); setting the value it
// already has fires nothing. With a fill and a handle rectangle, the slider keeps them at its value
// (the fill's right anchor, the handle's anchors), left to right; pointer input uses it too.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/authored_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Slider : public Component {
 public:
  using Listener = std::function<void(float)>;

  float value() const { return value_; }
  /// Clamps to [minValue, maxValue] (rounds when wholeNumbers); notifies when the value changes.
  /// NaN is ignored.
  void SetValue(float v);
  /// The same without notifying anyone (restoring a stored value, for instance).
  void SetValueWithoutNotify(float v);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  /// Changing the range clamps the value into it, notifying as SetValue does.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);

  /// (value − min) / (max − min), 0 for an empty range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  /// Called with the new value after every change, in the order added.
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  /// The authored part of the change notification ("onValueChanged" in data files).
  AuthoredEvent& onValueChanged() { return onValueChanged_; }

  /// The rectangle stretched from the left to the value, and the one that rides on it (may be
  /// empty); both are placed at once and on every change.
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void Describe(Fields& fields) override;
  void OnCreate() override;

 private:
  void PlaceFillAndHandle();
  float Constrain(float v) const;
  void Set(float v, bool notify);

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  std::vector<Listener> listeners_;
  AuthoredEvent onValueChanged_;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace platform
