// GridLayout: places its active child elements in a grid of equal cells, row by row from the top
// left (the shop row, the card grid). It can size its own height to its rows, which is what a
// scroll view's content wants. The LayoutSystem arranges every grid at the start of its pass;
// a grid whose children and fields did not change writes nothing.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace platform {

enum class GridAlignment { UpperLeft, UpperCenter, MiddleCenter };

class GridLayout : public Component {
 public:
  /// Each child's size, canvas units.
  glm::vec2 cellSize() const { return cellSize_; }
  void SetCellSize(glm::vec2 s) { cellSize_ = s; }
  /// Gaps between columns (x) and rows (y).
  glm::vec2 spacing() const { return spacing_; }
  void SetSpacing(glm::vec2 s) { spacing_ = s; }
  /// Insets from the grid's edges: left, right, top, bottom.
  glm::vec4 padding() const { return padding_; }
  void SetPadding(glm::vec4 p) { padding_ = p; }
  /// Cells per row; 0 fits as many as the width holds (at least one).
  int columns() const { return columns_; }
  void SetColumns(int c) { columns_ = c; }
  /// Where the block of cells sits inside the padded rectangle.
  GridAlignment childAlignment() const { return childAlignment_; }
  void SetChildAlignment(GridAlignment a) { childAlignment_ = a; }
  /// When on, the grid's own height becomes padding + rows (its top edge stays put for a top
  /// pivot).
  bool fitHeight() const { return fitHeight_; }
  void SetFitHeight(bool on) { fitHeight_ = on; }

  /// Sets the children's anchors (top left), sizes and positions, and the own height when
  /// fitHeight; only values that differ are written.
  void Arrange();
  /// The columns used for the current width.
  int ColumnsFor(float width) const;

  void Describe(Fields& fields) override;

 private:
  glm::vec2 cellSize_{100.0f, 100.0f};
  glm::vec2 spacing_{0.0f, 0.0f};
  glm::vec4 padding_{0.0f};
  int columns_ = 0;
  GridAlignment childAlignment_ = GridAlignment::UpperLeft;
  bool fitHeight_ = false;
};

}  // namespace platform

PL_ENUM(platform::GridAlignment, {"UpperLeft", platform::GridAlignment::UpperLeft},
        {"UpperCenter", platform::GridAlignment::UpperCenter},
        {"MiddleCenter", platform::GridAlignment::MiddleCenter})
