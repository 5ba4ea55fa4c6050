// Graphic: the colour every drawn interface element shares (images and text labels), and whether
// the element takes pointer hits. The colour tweens and colour setters write color(); a button
// writes its state tint apart from it, so neither undoes the other. The interface drawer draws
// drawnColor().
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Multiplies the colour as drawn (a button's normal, pressed or disabled colour); white by
  /// default. Not authored: the button that owns the graphic sets it.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  /// color() × tint(), channel by channel: what the drawer shows.
  Color drawnColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  }

  /// "Accepts pointer hits": when false, pointer input passes through to what lies below.
  /// Images accept hits by default, text labels do not.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  void Describe(Fields& fields) override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace platform
