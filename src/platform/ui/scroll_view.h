// ScrollView: a content rectangle that moves inside a viewport (masked with a RectMask) when
// dragged, keeps gliding after release (inertia) and is clamped so the content never leaves a
// gap at either end. The content is a child of the viewport; its anchoredPosition is what moves.
// The InterfaceEventSystem drives drags and ticks the glide in the layout phase, before layout.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollView : public Component {
 public:
  /// Below this speed (canvas units per second) a glide stops.
  static constexpr float kStopSpeed = 1.0f;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* rt) { content_ = rt; }
  /// The rectangle the content shows through: the set viewport, else the content's parent.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rt) { viewport_ = rt; }

  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  void SetVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  /// Share of the glide speed left after one second (0.135 by default; 0 stops at once).
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }

  /// 1 shows the top of the content, 0 the bottom; 1 when the content fits the viewport.
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  /// Clamped to [0, 1]; stops any glide.
  void SetVerticalNormalizedPosition(float t) { SetNormalizedPosition(1, t); }
  /// 0 shows the left of the content, 1 the right; 0 when the content fits.
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float t) { SetNormalizedPosition(0, t); }

  /// Glide speed of the content, canvas units per second.
  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  // Driven by the InterfaceEventSystem; points are in the viewport's local space.
  void BeginDrag(glm::vec2 point);
  void Drag(glm::vec2 point);
  void EndDrag();
  /// Tracks the drag speed or advances the glide by `seconds`; false once it has come to rest.
  bool Tick(float seconds);

  void Describe(Fields& fields) override;

 private:
  struct AxisBounds {
    float contentMin, contentSize, viewMin, viewSize;
  };
  bool Bounds(int axis, AxisBounds& out) const;
  bool AxisOn(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float t);
  /// Moves the content back inside the viewport on `axis`; true when it had to.
  bool ClampAxis(int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 dragStartPoint_{0.0f};
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 lastTickContent_{0.0f};
};

}  // namespace platform
