// Grid layout: active children fill rows from the top left, the column count fits the width when
// not given, the grid sizes its height to its rows, it follows children switched off, and a still
// grid gives the layout nothing to do.
#include "platform/ui/grid_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "interface_fixture.h"
#include "platform/ui/layout_system.h"

using namespace platform;

namespace {

class GridTest : public testing_support::InterfaceFixture {
 protected:
  GridTest() {
    Transform& main = MakeCanvas("Main").transform();
    RectTransform& rt = Element("Grid", main, {0, 0}, {250, 10});
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    rt.SetPivot({0, 1});
    grid = &rt.object().AddComponent<GridLayout>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetPadding({5, 5, 8, 8});
    grid->SetFitHeight(true);
    for (int i = 0; i < 6; ++i) cells.push_back(&Element("Cell", rt.transform(), {0, 0}, {1, 1}));
    cells[1]->object().SetActive(false);
  }

  /// A cell's top-left corner in the grid's space (origin at the grid's top-left), from where
  /// the layout put it.
  glm::vec2 TopLeft(const RectTransform& cell) const {
    const glm::vec3 p = cell.transform().localPosition();
    const RectTransform::Rect r = cell.rect();
    return {p.x + r.x, p.y + r.y + r.height};
  }
  float GridHeight() const { return grid->GetComponent<RectTransform>()->rect().height; }

  GridLayout* grid = nullptr;
  std::vector<RectTransform*> cells;
};

TEST_F(GridTest, ActiveChildrenFillRowsFromTheTopLeft) {
  RunFrames(1);
  // 240 units inside the padding hold two 100-unit cells with a 10-unit gap.
  EXPECT_EQ(grid->ColumnsFor(250), 2);
  const std::vector<glm::vec2> expected = {{5, -8}, {}, {115, -8}, {5, -63}, {115, -63}, {5, -118}};
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i == 1) continue;  // switched off: no cell
    EXPECT_EQ(TopLeft(*cells[i]), expected[i]) << "cell " << i;
    EXPECT_EQ(cells[i]->rect().size(), glm::vec2(100, 50));
  }
  EXPECT_FLOAT_EQ(GridHeight(), 8 + 3 * 50 + 2 * 5 + 8);
}

TEST_F(GridTest, TheGridFollowsItsChildrenAndFieldsAndIsStillWhenNothingChanges) {
  RunFrames(1);
  cells[1]->object().SetActive(true);
  grid->SetColumns(3);
  RunFrames(1);
  EXPECT_EQ(TopLeft(*cells[1]), glm::vec2(115, -8));
  EXPECT_EQ(TopLeft(*cells[3]), glm::vec2(5, -63));
  EXPECT_FLOAT_EQ(GridHeight(), 8 + 2 * 50 + 5 + 8);

  auto* layout = engine->GetSystem<LayoutSystem>();
  const long long placed = layout->placedCount();
  RunFrames(3);
  EXPECT_EQ(layout->placedCount(), placed);
}

}  // namespace
