// TextLabel: a line of text with a colour and an optional four-corner colour gradient. Under a
// canvas it is an overlay label, elsewhere a world-space label. Data only; the text drawer reads
// it.
#pragma once

#include <string>

#include "platform/ui/corner_gradient.h"
#include "platform/ui/graphic.h"

namespace platform {

class TextLabel : public Graphic {
 public:
  // Text over a button must not steal its presses.
  TextLabel() { SetRaycastTarget(false); }

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }

  /// Glyph height in canvas units (world units / 10 for world-space labels).
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s) { fontSize_ = s; }

  /// When on, each corner's colour is its gradient colour times the label's colour.
  bool enableGradient() const { return enableGradient_; }
  void SetEnableGradient(bool on) { enableGradient_ = on; }
  const CornerGradient& gradient() const { return gradient_; }
  void SetGradient(const CornerGradient& g) { gradient_ = g; }

  /// The colour drawn at each corner: the label's drawn colour (with any tint), times the
  /// gradient when it is on.
  CornerGradient CornerColors() const;

  void Describe(Fields& fields) override;

 private:
  std::string text_;
  float fontSize_ = 36;
  bool enableGradient_ = false;
  CornerGradient gradient_;
};

}  // namespace platform
