// Grid placement: cells fill rows left to right, rows go down from the top; each child is
// anchored at the grid's top-left corner so its place does not depend on the grid's height.
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// A positive column count wins; zero or less derives it from the width. A row of n cells has only
// n - 1 gaps, so one extra spacing is added before dividing. With width 320, side padding 10 + 10,
// cells 90 and spacing 15, (300 + 15) / 105 gives 3 columns.
int GridLayout::ColumnsFor(float width) const {
  if (columns_ > 0) return columns_;
  const float inner = width - padding_.x - padding_.y;
  const float step = cellSize_.x + spacing_.x;
  // Avoids dividing by zero or a negative step, and keeps the result usable as the divisor in
  // Arrange.
  if (step <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((inner + spacing_.x) / step)));
}

void GridLayout::Arrange() {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  Transform& t = transform();
  int count = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    SceneObject& child = t.GetChild(i)->object();
    if (child.activeSelf() && child.GetComponent<RectTransform>()) ++count;
  }
  const int cols = ColumnsFor(own->rect().width);
  // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
  const int rows = count == 0 ? 0 : (count + cols - 1) / cols;
  // A single short row is centred by its real width, not by the full column count.
  const int usedCols = std::min(count, cols);
  const float blockW = usedCols == 0 ? 0 : usedCols * cellSize_.x + (usedCols - 1) * spacing_.x;
  const float blockH = rows == 0 ? 0 : rows * cellSize_.y + (rows - 1) * spacing_.y;

  if (fitHeight_) {
    const float want = padding_.z + blockH + padding_.w;
    // The size delta is added to the span between the anchors: a 600-high parent with anchors 0.25
    // to 0.75 spans 300, so a wanted 450 needs a delta of 150.
    const float spanned = own->parentSize().y * (own->anchorMax().y - own->anchorMin().y);
    glm::vec2 size = own->sizeDelta();
    size.y = want - spanned;
    own->SetSizeDelta(size);
  }
  const RectTransform::Rect r = own->rect();
  const float innerW = r.width - padding_.x - padding_.y;
  const float innerH = r.height - padding_.z - padding_.w;
  float left = padding_.x;
  float top = padding_.z;
  if (childAlignment_ != GridAlignment::UpperLeft) left += (innerW - blockW) * 0.5f;
  if (childAlignment_ == GridAlignment::MiddleCenter) top += (innerH - blockH) * 0.5f;

  int index = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    SceneObject& child = t.GetChild(i)->object();
    auto* rt = child.GetComponent<RectTransform>();
    if (!child.activeSelf() || !rt) continue;
    const int col = index % cols;
    const int row = index / cols;
    ++index;
    const glm::vec2 pivot = rt->pivot();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetSizeDelta(cellSize_);
    // Y points up from the top-left anchor, so going down is negative. With 100 x 50 cells,
    // spacing 10, no padding and a centred pivot, column 1 of row 1 lands at (160, -85).
    rt->SetAnchoredPosition(
        {left + col * (cellSize_.x + spacing_.x) + pivot.x * cellSize_.x,
         -(top + row * (cellSize_.y + spacing_.y)) - (1 - pivot.y) * cellSize_.y});
  }
}

void GridLayout::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("cellSize", cellSize_);
  f.Field("spacing", spacing_);
  f.Field("padding", padding_);
  f.Field("columns", columns_);
  f.Field("childAlignment", childAlignment_);
  f.Field("fitHeight", fitHeight_);
}

}  // namespace platform
