// RectTransform geometry from its own values: rectangle sizes down the parent chain and the
// placed position; every change asks the layout for a new placement.
#include "platform/ui/rect_transform.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_system.h"

namespace platform {

// Rectangle geometry is worked out on demand by recursion up the parents: rect() needs
// parentSize(), which calls the parent's rect(), until a screen-space canvas or an element without
// a parent RectTransform ends the chain. No size is cached here, so a read right after a set is
// correct but costs more the deeper the element sits. The setters share one path that stores the
// value, raises the dirty flag and queues the element with its layout system.
const RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->object().GetComponent<RectTransform>() : nullptr;
}

template <class T>
void RectTransform::Set(T& field, T value) {
  // Writing an equal value queues nothing, so code may set the same value every frame at no layout
  // cost.
  if (field == value) return;
  field = value;
  SetLayoutDirty();
}

void RectTransform::SetAnchorMin(glm::vec2 a) { Set(anchorMin_, a); }
void RectTransform::SetAnchorMax(glm::vec2 a) { Set(anchorMax_, a); }
void RectTransform::SetPivot(glm::vec2 p) { Set(pivot_, p); }
void RectTransform::SetSizeDelta(glm::vec2 s) { Set(sizeDelta_, s); }
void RectTransform::SetAnchoredPosition(glm::vec2 p) { Set(anchoredPosition_, p); }

void RectTransform::SetLayoutDirty() {
  if (layoutDirty_) return;  // queued already
  layoutDirty_ = true;
  // Without a layout system only the flag is raised, so whoever sets layout_ later has to queue
  // the element itself.
  if (layout_) layout_->Queue(*this);
}

glm::vec2 RectTransform::parentSize() const {
  const RectTransform* p = ParentRect();
  return p ? p->rect().size() : glm::vec2(0.0f);
}

RectTransform::Rect RectTransform::rect() const {
  glm::vec2 size;
  const Canvas* canvas = GetComponent<Canvas>();
  if (canvas && canvas->isScreenSpace()) {
    size = canvas->size();
  } else {
    // Parent width 800, anchors 0.25 and 0.75 and a size delta of 20 give 800 × 0.5 + 20 = 420.
    size = parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::placedPosition() const {
  const RectTransform* p = ParentRect();
  if (!p) return anchoredPosition_;
  Rect pr = p->rect();
  // The pivot picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4
  // of the parent's size.
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return glm::vec2(pr.x, pr.y) + pr.size() * anchor + anchoredPosition_;
}

void RectTransform::Describe(Fields& f) {
  Component::Describe(f);
  // Field() may overwrite the members, so the old values are copied first; a visitor that only
  // reads leaves them equal and queues no layout.
  const glm::vec2 before[] = {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_};
  f.Field("anchorMin", anchorMin_);
  f.Field("anchorMax", anchorMax_);
  f.Field("pivot", pivot_);
  f.Field("sizeDelta", sizeDelta_);
  f.Field("anchoredPosition", anchoredPosition_);
  // Written by a visitor (a load or a copy into a live element): lay out again.
  const glm::vec2 after[] = {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_};
  for (size_t i = 0; i < std::size(before); ++i) {
    if (before[i] != after[i]) {
      SetLayoutDirty();
      break;
    }
  }
}

}  // namespace platform
