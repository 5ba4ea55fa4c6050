// CornerGradient: the four corner colours of a text label's gradient. A plain record, authored
// inside text labels and message styles.
#pragma once

#include "platform/core/color.h"

namespace platform {

class Fields;

struct CornerGradient {
  Color topLeft = Color::white();
  Color topRight = Color::white();
  Color bottomLeft = Color::white();
  Color bottomRight = Color::white();

  CornerGradient() = default;
  /// One colour in every corner.
  explicit CornerGradient(Color c) : topLeft(c), topRight(c), bottomLeft(c), bottomRight(c) {}
  CornerGradient(Color tl, Color tr, Color bl, Color br)
      : topLeft(tl), topRight(tr), bottomLeft(bl), bottomRight(br) {}

  bool operator==(const CornerGradient&) const = default;
  void Describe(Fields& fields);
};

}  // namespace platform
