// Scrolling arithmetic per axis: how far the content reaches past the viewport's lower (left)
// edge is the offset, kept within [0, content size − viewport size].
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/transform.h"

namespace platform {

// Scrolling changes only the content's anchoredPosition; the edges it is measured by are
// recomputed through Bounds() for each request. Dragging, gliding and setting a normalized
// position each write a new position first and then call ClampAxis(), which reads that position
// back and corrects it. BeginDrag() records the starting points, Drag() moves the content relative
// to them, and Tick() measures the speed meanwhile, which becomes the glide once EndDrag() clears
// the dragging flag.
RectTransform* ScrollView::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  RectTransform* c = content_.get();
  if (!c || !c->transform().parent()) return nullptr;
  return c->transform().parent()->object().GetComponent<RectTransform>();
}

// Returns false and leaves `out` unset when the content or the viewport is missing, so callers
// must test the result before reading it.
bool ScrollView::Bounds(int axis, AxisBounds& out) const {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return false;
  // From the own values, so a position set this frame is seen before the layout places it.
  const RectTransform::Rect cr = c->rect();
  const RectTransform::Rect vr = v->rect();
  const glm::vec2 placed = c->placedPosition();
  // Adding the rectangle's own corner turns the pivot position into the lower (left) edge: placed
  // at 0 with height 300 and pivot 0.5, the content starts at -150.
  out.contentMin = placed[axis] + (axis == 0 ? cr.x : cr.y);
  out.contentSize = axis == 0 ? cr.width : cr.height;
  out.viewMin = axis == 0 ? vr.x : vr.y;
  out.viewSize = axis == 0 ? vr.width : vr.height;
  return true;
}

float ScrollView::NormalizedPosition(int axis) const {
  AxisBounds b;
  const float fits = axis == 1 ? 1.0f : 0.0f;
  if (!Bounds(axis, b)) return fits;
  const float range = b.contentSize - b.viewSize;
  if (range <= 0) return fits;
  // Content of 300 in a view of 100 has a range of 200; with viewMin -50 and contentMin -150 the
  // result is 100 / 200 = 0.5.
  return std::clamp((b.viewMin - b.contentMin) / range, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(int axis, float t) {
  AxisBounds b;
  if (std::isnan(t) || !Bounds(axis, b)) return;
  // A glide left running would carry the content away from the requested position on the next
  // Tick().
  velocity_[axis] = 0;
  const float range = std::max(0.0f, b.contentSize - b.viewSize);
  const float wantMin = b.viewMin - std::clamp(t, 0.0f, 1.0f) * range;
  glm::vec2 p = content_->anchoredPosition();
  p[axis] += wantMin - b.contentMin;
  content_->SetAnchoredPosition(p);
  // Content shorter than the view had a range of 0 above, which aligns its lower edge; this call
  // moves it to the top.
  ClampAxis(axis);
}

bool ScrollView::ClampAxis(int axis) {
  AxisBounds b;
  if (!Bounds(axis, b)) return false;
  const float range = b.contentSize - b.viewSize;
  const float offset = b.viewMin - b.contentMin;
  float want;
  if (range > 0) {
    want = std::clamp(offset, 0.0f, range);
  } else {
    // Content of 60 in a view of 100 gives range -40, so its lower edge sits 40 above the view's
    // and the top edges meet.
    want = axis == 1 ? range : 0.0f;  // short content sits at the top (left)
  }
  if (want == offset) return false;
  glm::vec2 p = content_->anchoredPosition();
  // The offset falls as the content moves up, so adding offset - want leaves it exactly at want.
  p[axis] += offset - want;
  content_->SetAnchoredPosition(p);
  return true;
}

void ScrollView::BeginDrag(glm::vec2 point) {
  if (!content_) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  dragStartPoint_ = point;
  dragStartContent_ = content_->anchoredPosition();
  lastTickContent_ = dragStartContent_;
}

void ScrollView::Drag(glm::vec2 point) {
  if (!dragging_ || !content_) return;
  glm::vec2 p = content_->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    // Measured from the drag's start rather than the last move, so clamping at an end does not
    // build up an error between pointer and content.
    if (AxisOn(a)) p[a] = dragStartContent_[a] + point[a] - dragStartPoint_[a];
  }
  content_->SetAnchoredPosition(p);
  for (int a = 0; a < 2; ++a) {
    if (AxisOn(a)) ClampAxis(a);
  }
}

void ScrollView::EndDrag() {
  dragging_ = false;
  if (!inertia_) velocity_ = glm::vec2(0.0f);
}

bool ScrollView::Tick(float seconds) {
  // Also keeps a zero time step out of the division below.
  if (!content_ || seconds <= 0) return dragging_ || velocity_ != glm::vec2(0.0f);
  if (dragging_) {
    // The speed the finger gave the content, smoothed over a few frames.
    const glm::vec2 now = content_->anchoredPosition();
    const glm::vec2 speed = (now - lastTickContent_) / seconds;
    // The weight grows with the frame time: a frame of 0.02 s moves the velocity 20% towards the
    // new speed, and one of 0.1 s or more takes it over whole.
    velocity_ += (speed - velocity_) * std::min(1.0f, seconds * 10.0f);
    lastTickContent_ = now;
    return true;
  }
  if (!inertia_) velocity_ = glm::vec2(0.0f);
  if (velocity_ == glm::vec2(0.0f)) return false;
  // A power of the elapsed time makes the slowdown independent of frame rate: two steps of 0.5 s
  // at rate 0.135 multiply to the same 0.135 as one step of 1 s.
  const float keep = std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), seconds);
  glm::vec2 p = content_->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    if (!AxisOn(a)) velocity_[a] = 0;
    velocity_[a] *= keep;
    // Repeated multiplication only approaches zero, so slow speeds are cut off to let the glide
    // end.
    if (std::fabs(velocity_[a]) < kStopSpeed) velocity_[a] = 0;
    p[a] += velocity_[a] * seconds;
  }
  content_->SetAnchoredPosition(p);
  for (int a = 0; a < 2; ++a) {
    if (AxisOn(a) && ClampAxis(a)) velocity_[a] = 0;  // hit an end: the glide stops there
  }
  return velocity_ != glm::vec2(0.0f);
}

void ScrollView::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("content", content_);
  f.Field("viewport", viewport_);
  f.Field("horizontal", horizontal_);
  f.Field("vertical", vertical_);
  f.Field("inertia", inertia_);
  f.Field("decelerationRate", decelerationRate_);
  f.Method("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
}

}  // namespace platform
