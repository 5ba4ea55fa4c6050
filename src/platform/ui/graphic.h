// Graphic: the colour every drawn interface element shares (images and text labels), and whether
// the element takes pointer hits. The colour tweens and colour setters write it; the interface
// drawer reads it.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  /// "Accepts pointer hits": when false, pointer input passes through to what lies below.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  void Describe(Fields& fields) override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace platform
