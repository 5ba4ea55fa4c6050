// RectTransform: the rectangle of an interface element inside its parent's rectangle (anchors,
// pivot, size). Its position lives in the object's Transform: the anchored position is the
// Transform's local x and y seen from the anchor point, so moving either moves both.
#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/core/component.h"

namespace platform {

class RectTransform : public Component {
 public:
  /// A rectangle in the element's local space: (x, y) is its lower-left corner.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  };

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  /// The point of the rectangle that sits at the Transform's position; (0, 0) is lower-left.
  glm::vec2 pivot() const { return pivot_; }
  /// Size beyond what the anchors span: the whole size when both anchors are equal.
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(glm::vec2 a) { anchorMax_ = a; }
  void SetPivot(glm::vec2 p) { pivot_ = p; }
  void SetSizeDelta(glm::vec2 s) { sizeDelta_ = s; }

  /// The pivot's offset from the anchor point, in the parent's units.
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);

  /// The rectangle in local space: parent size × (anchorMax − anchorMin) + sizeDelta, placed so
  /// the pivot is at the origin. A screen canvas's own rectangle is the canvas size.
  Rect rect() const;
  /// The parent element's rectangle size, or (0, 0) at the top of an interface tree.
  glm::vec2 parentSize() const;

  void Describe(Fields& fields) override;
  void OnCreate() override;

 private:
  /// Where the anchor point lies in the parent's local space.
  glm::vec2 AnchorReference() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  // Read from data and applied to the Transform on creation; NaN when the data gave none.
  glm::vec2 authoredPosition_{std::numeric_limits<float>::quiet_NaN()};
  bool created_ = false;
};

}  // namespace platform
