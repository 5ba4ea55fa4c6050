// TextLabel's fields and the corner colours the text drawer uses.
#include "platform/ui/text_label.h"

#include "platform/core/fields.h"

namespace platform {
namespace {
// Corner colours are the label's drawn colour multiplied channel by channel, alpha included, with
// each gradient corner, so an opaque white corner leaves the label's colour unchanged and two
// alphas of 0.5 give 0.25.
Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void CornerGradient::Describe(Fields& f) {
  f.Field("topLeft", topLeft);
  f.Field("topRight", topRight);
  f.Field("bottomLeft", bottomLeft);
  f.Field("bottomRight", bottomRight);
}

CornerGradient TextLabel::CornerColors() const {
  Color c = drawnColor();
  // The stored gradient is kept while switched off, so switching it on again needs no new colours.
  if (!enableGradient_) return CornerGradient(c);
  return {Tint(c, gradient_.topLeft), Tint(c, gradient_.topRight), Tint(c, gradient_.bottomLeft),
          Tint(c, gradient_.bottomRight)};
}

void TextLabel::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("text", text_);
  f.Field("fontSize", fontSize_);
  f.Field("enableGradient", enableGradient_);
  f.Field("gradient", gradient_);
}

}  // namespace platform
