// RectTransform geometry: rectangle sizes from the parent chain, and the anchored position as a
// view of the Transform's local position.
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

const RectTransform* ParentRect(const Component& c) {
  const Transform* parent = c.transform().parent();
  return parent ? parent->object().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

glm::vec2 RectTransform::parentSize() const {
  const RectTransform* p = ParentRect(*this);
  return p ? p->rect().size() : glm::vec2(0.0f);
}

RectTransform::Rect RectTransform::rect() const {
  glm::vec2 size;
  const Canvas* canvas = GetComponent<Canvas>();
  if (canvas && canvas->isScreenSpace()) {
    size = canvas->size();
  } else {
    size = parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = ParentRect(*this);
  if (!p) return glm::vec2(0.0f);
  Rect pr = p->rect();
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return glm::vec2(pr.x, pr.y) + pr.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const {
  // Hidden since loading: the authored position still waits for OnCreate to place it.
  if (!created_ && !std::isnan(authoredPosition_.x) && !std::isnan(authoredPosition_.y)) {
    return authoredPosition_;
  }
  return glm::vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  // Not created yet: keep it pending as well, or the first show would put the authored one back.
  if (!created_) authoredPosition_ = p;
  glm::vec3 local = transform().localPosition();
  glm::vec2 xy = AnchorReference() + p;
  transform().SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("anchorMin", anchorMin_);
  f.Field("anchorMax", anchorMax_);
  f.Field("pivot", pivot_);
  f.Field("sizeDelta", sizeDelta_);
  // Once created, the anchored position is the Transform's: read it live and write it through.
  glm::vec2 v = created_ ? anchoredPosition() : authoredPosition_;
  f.Field("anchoredPosition", v);
  if (!created_) {
    authoredPosition_ = v;
  } else if (v != anchoredPosition()) {
    SetAnchoredPosition(v);
  }
}

void RectTransform::OnCreate() {
  created_ = true;
  if (!std::isnan(authoredPosition_.x) && !std::isnan(authoredPosition_.y)) {
    SetAnchoredPosition(authoredPosition_);
  }
}

}  // namespace platform
