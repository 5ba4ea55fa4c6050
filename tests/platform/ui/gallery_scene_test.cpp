// The interface gallery scene: it loads with the shared sprite names, its sections sit inside a
// 540×960 portrait screen without overlapping, its tile grid fills the scroll view's content,
// and its controls work through pointer routing (the play button scrolls the tiles to the end).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interface_fixture.h"
#include "platform/core/asset_catalogue.h"
#include "platform/input/input.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

using namespace platform;

namespace {

// Loads the gallery scene at 540 by 960 and runs one frame before each test, so that the tests
// read rectangles from a scene that has already been updated. Widgets are looked up by path below
// the canvas, and their places come from InterfaceRaycaster in screen coordinates. Taps go through
// scripted pointer input rather than calling a button directly, so the routing is tested along
// with the widget's response.
class GalleryTest : public testing_support::InterfaceFixture {
 protected:
  GalleryTest() {
    // The wiring declares every atlas sprite the gallery names.
    engine->SetScreenSize(540, 960);
    // By name: test scenes may be listed after it.
    const int gallery = testing_support::BuildIndexOf(*engine, "scenes/gallery.json");
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_GE(gallery, 0) << "the gallery is in the build list";
    engine->LoadSceneImmediate(gallery);
    RunFrames(1);
    canvas = scene().Find("Gallery Canvas");
  }

  // The path is relative to the canvas, with slashes between levels, and must lead to an object
  // that has a RectTransform, since both lookups are dereferenced. The check puts a mistyped path
  // in the test output.
  RectTransform& Rect(const char* path) {
    Transform* t = canvas->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->object().GetComponent<RectTransform>();
  }
  RectTransform::Rect OnScreen(const char* path) {
    return *InterfaceRaycaster::ScreenRect(Rect(path));
  }
  // Presses on frame 0 and releases at the same point on frame 1. Playing two frames therefore
  // covers the whole click before this returns.
  void Tap(const char* path) {
    const RectTransform::Rect r = OnScreen(path);
    Play(ScriptedInput{}.Down(0, r.center()).Up(1, r.center()), 2);
  }

  SceneObject* canvas = nullptr;
};

TEST_F(GalleryTest, SectionsFitThePortraitScreenWithoutOverlapping) {
  ASSERT_NE(canvas, nullptr);
  Transform& c = canvas->transform();
  std::vector<std::pair<std::string, RectTransform::Rect>> sections;
  for (int i = 0; i < c.childCount(); ++i) {
    SceneObject& o = c.GetChild(i)->object();
    // The background lies behind the sections, so including it would count as an overlap with
    // them.
    if (o.name() == "Background") continue;
    sections.emplace_back(o.name(),
                          *InterfaceRaycaster::ScreenRect(*o.GetComponent<RectTransform>()));
  }
  // Without a minimum count, a nearly empty canvas would pass the loops below.
  ASSERT_GE(sections.size(), 15u);
  for (size_t i = 0; i < sections.size(); ++i) {
    const auto& [name, r] = sections[i];
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, 540) << name;
    EXPECT_LE(r.y + r.height, 960) << name;
    // Comparing only with earlier sections tests each pair once.
    for (size_t j = 0; j < i; ++j) {
      const auto& [other, o] = sections[j];
      // Sharing an edge is allowed: a section ending at x = 100 is apart from one starting at 100.
      const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y ||
                         o.y + o.height <= r.y;
      EXPECT_TRUE(apart) << name << " overlaps " << other;
    }
  }
  const RectTransform::Rect title = OnScreen("Title");
  // Screen y grows upwards, so the top edge is y plus height, here 944.
  EXPECT_FLOAT_EQ(title.y + title.height, 960 - 16) << "16 units below the top edge";
}

TEST_F(GalleryTest, ItShowsEveryWidgetAndTheTilesFillTheScrollContent) {
  EXPECT_TRUE(
      canvas->transform().Find("Title")->object().GetComponent<TextLabel>()->enableGradient());
  auto* radial =
      canvas->transform().Find("Radial Timer/Radial Fill")->object().GetComponent<Image>();
  EXPECT_EQ(radial->fillMethod(), FillMethod::Radial360);
  EXPECT_FALSE(Rect("Disabled Button").GetComponent<Button>()->interactable());
  EXPECT_FLOAT_EQ(Rect("Volume Slider").GetComponent<Slider>()->value(), 0.4f);
  EXPECT_EQ(Rect("Emojis").transform().childCount(), 6);

  RectTransform& grid = Rect("Scroll View/Tile Grid");
  EXPECT_EQ(grid.transform().childCount(), 16);
  // Sixteen tiles in four columns need 10 + 440 + 30 + 10 = 490 units: padding, rows, gaps,
  // padding.
  EXPECT_FLOAT_EQ(grid.rect().height, 10 + 4 * 110 + 3 * 10 + 10) << "four rows of four";
  EXPECT_NE(Rect("Scroll View").GetComponent<RectMask>(), nullptr);
  const RectTransform::Rect first = OnScreen("Scroll View/Tile Grid/Tile 1");
  const RectTransform::Rect fifth = OnScreen("Scroll View/Tile Grid/Tile 5");
  EXPECT_FLOAT_EQ(fifth.x, first.x);
  // Tile 5 starts the second row, so it shares tile 1's x and sits 110 + 10 lower.
  EXPECT_FLOAT_EQ(fifth.y, first.y - 120) << "the next row, one cell and a gap lower";
}

TEST_F(GalleryTest, ThePlayButtonScrollsTheTilesAndTheDisabledOneDoesNothing) {
  auto* scroll = Rect("Scroll View").GetComponent<ScrollView>();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // Tapped while the view is still at the top, position 1. After the play button has moved it to
  // 0, a disabled button that wrongly scrolled to the end would go unnoticed.
  Tap("Disabled Button");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  Tap("Play Button");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0) << "its authored click";
  Play(ScriptedInput{}.Down(0, {5, 480}).Up(1, {5, 480}), 2);  // the margin beside the sections
  // The release falls in the last frame played, so the query is made while that frame's input is
  // current.
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the background takes no hits: the game has it";
}

}  // namespace
