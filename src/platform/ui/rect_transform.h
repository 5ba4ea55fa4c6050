// RectTransform: the rectangle of an interface element inside its parent's rectangle: anchors,
// pivot, anchored position and size delta are its own values. The LayoutSystem places the
// object's Transform from them (local x and y; z is left alone) in the layout phase, whenever the
// element, its parent's rectangle or the screen changed; the Transform is the layout's output,
// so a position written to it directly lasts until the element is laid out again. At the top of
// an interface tree (no parent RectTransform) the Transform is the object's own and never placed.
// Reads (anchoredPosition(), rect()) work from the own values and are right at once after a set.
#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/core/component.h"

namespace platform {

class LayoutSystem;

class RectTransform : public Component {
 public:
  /// A rectangle in the element's local space: (x, y) is its lower-left corner.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
  };

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  /// The point of the rectangle that sits at the Transform's position; (0, 0) is lower-left.
  glm::vec2 pivot() const { return pivot_; }
  /// Size beyond what the anchors span: the whole size when both anchors are equal. A screen
  /// canvas's is written by the layout from the screen (its rect() is always the live size).
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  /// The pivot's offset from the anchor point, in the parent's units.
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(glm::vec2 a);
  void SetAnchorMax(glm::vec2 a);
  void SetPivot(glm::vec2 p);
  void SetSizeDelta(glm::vec2 s);
  void SetAnchoredPosition(glm::vec2 p);

  /// The rectangle in local space: parent size × (anchorMax − anchorMin) + sizeDelta, placed so
  /// the pivot is at the origin. A screen canvas's own rectangle is the canvas size.
  Rect rect() const;
  /// The parent element's rectangle size, or (0, 0) at the top of an interface tree.
  glm::vec2 parentSize() const;
  /// Where the layout puts the Transform's local x and y: the anchor point in the parent's
  /// rectangle plus the anchored position.
  glm::vec2 placedPosition() const;

  /// Asks for a new layout of this element (and of its children if its rectangle changes);
  /// the setters call it, and so does a canvas whose scaler changed.
  void SetLayoutDirty();
  bool layoutDirty() const { return layoutDirty_; }

  void Describe(Fields& fields) override;

 private:
  friend class LayoutSystem;
  const RectTransform* ParentRect() const;
  template <class T>
  void Set(T& field, T value);

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 anchoredPosition_{0.0f, 0.0f};

  // Kept by the LayoutSystem that lays this element out (none in an engine without one).
  LayoutSystem* layout_ = nullptr;
  bool layoutDirty_ = true;
  const Transform* placedParent_ = nullptr;  // the parent when last placed: a move re-places
  Rect placedRect_{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0};  // NaN: never placed
};

}  // namespace platform
