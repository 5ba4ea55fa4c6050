// The layout system: elements keep their place and margins when the screen turns, children
// follow their parent, reads are right before any layout, moved elements are placed in their new
// parent, and a frame with no change places nothing.
#include "platform/ui/layout_system.h"

#include <gtest/gtest.h>

#include <string>

#include "app/engine_wiring.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Builds small interface trees with `MakeCanvas` and `Element`, changes the screen size, an
// element or its parent, and compares the result with places worked out by hand. Rectangle sizes
// are read straight from the elements, while Transform positions are read only after `RunFrames`
// or `Canvas::ForceLayout`, because the layout is what writes them. `MarginsOf` joins the two into
// distances from the canvas edges. `MakeCanvas` sets the fixture's `canvas` pointer, so it has to
// run before elements are made under it or margins are measured.
constexpr float kEps = 1e-3f;

// Distances from an element's rectangle to the canvas edges, in canvas units, from where the
// layout put its Transform.
struct Margins {
  float left, right, bottom, top;
};

class LayoutTest : public testing_support::EngineFixture {
 protected:
  LayoutTest() {
    app::WireEngine(*engine, {.physics = false});
    layout = engine->GetSystem<LayoutSystem>();
  }

  // Points `canvas` at a new canvas on each call. With a match of 0.5 the scale is the geometric
  // mean of the width and height ratios: 720×1280 scales by 2/3 and keeps a 1080×1920 canvas,
  // while 2048×1536 scales by about 1.23 and gives a canvas of about 1663×1247.
  void MakeCanvas() {
    SceneObject& o = scene().CreateObject("Canvas");
    o.AddComponent<RectTransform>();
    canvas = &o.AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(0.5f);  // canvas units differ from pixels on most screens
  }

  // `position` offsets the pivot from the anchor point, and `sizeDelta` is added to the size of
  // the anchor box: anchors 0 to 1 with -40 on a 1080-wide parent make 1040, while equal anchors
  // make the delta the whole size.
  RectTransform& Element(const char* name, Transform& parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                         glm::vec2 sizeDelta) {
    auto& rt = scene().CreateObject(name, &parent).AddComponent<RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(sizeDelta);
    return rt;
  }

  // The Transform gives the pivot's place from the canvas centre and the rectangle is relative to
  // that pivot, so half the canvas size moves the origin to its lower-left corner. For "top-right"
  // on a 1080-wide canvas the pivot is at x 520 and `r.x` is -100: left is 520 - 100 + 540 = 960
  // and right is 1080 - 960 - 100 = 20. Lay out first, or the position is out of date.
  Margins MarginsOf(const RectTransform& rt) const {
    glm::vec3 p = canvas->transform().InverseTransformPoint(rt.transform().position());
    RectTransform::Rect r = rt.rect();
    glm::vec2 half = canvas->size() * 0.5f;
    float left = p.x + r.x + half.x;
    float bottom = p.y + r.y + half.y;
    return {left, 2 * half.x - left - r.width, bottom, 2 * half.y - bottom - r.height};
  }

  LayoutSystem* layout = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, ElementsKeepTheirPlaceWhenTheScreenTurns) {
  struct Screen {
    int w, h;
  };
  struct Turn {
    Screen from, to;
  };
  const Turn turns[] = {
      {{1080, 1920}, {1920, 1080}}, {{1920, 1080}, {1080, 1920}}, {{720, 1280}, {1280, 720}},
      {{2048, 1536}, {1536, 2048}}, {{1080, 1920}, {2048, 1536}}, {{1280, 720}, {720, 1280}},
  };
  // Each element is 100 × 50 and sits 20 units in from its side edges and 30 from its top or
  // bottom edge; the stretched one keeps those margins on every side.
  struct Placed {
    const char* name;
    glm::vec2 anchorMin, anchorMax, position, sizeDelta;
    Margins margins;
  };
  // Stands for a margin that changes with the canvas: the right margin of "bottom-left" is 960 on
  // a 1080-wide canvas and 1800 on a 1920-wide one.
  const float any = std::numeric_limits<float>::quiet_NaN();
  const Placed placed[] = {
      {"bottom-left", {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, any, 30, any}},
      {"bottom-right", {1, 0}, {1, 0}, {-20, 30}, {100, 50}, {any, 20, 30, any}},
      {"top-left", {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, any, any, 30}},
      {"top-right", {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {any, 20, any, 30}},
      {"stretched", {0, 0}, {1, 1}, {20, 30}, {-40, -60}, {20, 20, 30, 30}},
  };
  for (const Turn& turn : turns) {
    const std::string what = std::to_string(turn.from.w) + "x" + std::to_string(turn.from.h) +
                             " to " + std::to_string(turn.to.w) + "x" + std::to_string(turn.to.h);
    engine->SetScreenSize(turn.from.w, turn.from.h);
    MakeCanvas();
    std::vector<RectTransform*> elements;
    for (const Placed& p : placed) {
      // The pivot at the anchor, so the anchored position is the corner's offset.
      elements.push_back(&Element(p.name, canvas->transform(), p.anchorMin, p.anchorMax,
                                  p.anchorMin, p.position, p.sizeDelta));
    }
    auto& centre = Element("centre", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                           {15, -25}, {100, 50});
    // Nested: 5 units in from the bottom-left corner of the top-right element, and a bar
    // stretched along the top of the stretched panel.
    auto& badge =
        Element("badge", elements[3]->transform(), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    // The width is that of the stretched panel less 10. With the pivot on the left the whole 10 is
    // lost on the right, so the right margin is 20 + 10 = 30. `elements[3]` and `elements[4]` rely
    // on the order of the rows in `placed`.
    auto& strip =
        Element("strip", elements[4]->transform(), {0, 1}, {1, 1}, {0, 1}, {0, 0}, {-10, 8});

    // The first pass checks the layout on the starting screen; the second turns the screen under
    // the same elements, so their places must be worked out anew.
    for (Screen screen : {turn.from, turn.to}) {
      engine->SetScreenSize(screen.w, screen.h);
      RunFrames(1);
      const std::string at =
          what + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      for (size_t i = 0; i < std::size(placed); ++i) {
        const Margins want = placed[i].margins;
        const Margins got = MarginsOf(*elements[i]);
        const std::string name = std::string(placed[i].name) + ", " + at;
        // A NaN margin is not checked: it depends on the screen.
        auto check = [&](float g, float w, const char* side) {
          if (!std::isnan(w)) {
            EXPECT_NEAR(g, w, kEps) << name << ", " << side;
          }
        };
        check(got.left, want.left, "left");
        check(got.right, want.right, "right");
        check(got.bottom, want.bottom, "bottom");
        check(got.top, want.top, "top");
        EXPECT_GE(std::min({got.left, got.right, got.bottom, got.top}), 0) << name << " inside";
      }
      const Margins c = MarginsOf(centre);
      // An offset of 15 adds 15 to the left margin and takes 15 from the right one, so half their
      // difference gives it back on a canvas of any size.
      EXPECT_NEAR((c.left - c.right) / 2, 15, kEps) << "centre, " << at;
      EXPECT_NEAR((c.bottom - c.top) / 2, -25, kEps) << "centre, " << at;

      const Margins parent = MarginsOf(*elements[3]);
      const Margins b = MarginsOf(badge);
      EXPECT_NEAR(b.left - parent.left, 5, kEps) << "badge, " << at;
      EXPECT_NEAR(b.bottom - parent.bottom, 5, kEps) << "badge, " << at;
      const Margins s = MarginsOf(strip);
      EXPECT_NEAR(s.left, 20, kEps) << "strip, " << at;
      EXPECT_NEAR(s.right, 30, kEps) << "strip, " << at;
      EXPECT_NEAR(s.top, 30, kEps) << "strip, " << at;
      // `MarginsOf` subtracts the rectangle's height to get the top margin, so this sum matches
      // the canvas height only if the strip is 8 tall.
      EXPECT_NEAR(s.top + 8 + s.bottom, canvas->size().y, kEps) << "strip height, " << at;
    }
    // The next turn makes its own canvas; until `MakeCanvas` has run again, `canvas` must not be
    // used.
    scene().DestroyImmediate(canvas->object());
  }
}

// No frame runs in this test, so each size has to be worked out from the current anchors and
// parent sizes when it is read.
TEST_F(LayoutTest, ReadsAreRightBeforeAnyLayout) {
  engine->SetScreenSize(1000, 500);
  MakeCanvas();
  canvas->SetReferenceResolution({1000, 500});
  auto& panel =
      Element("panel", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  auto& fill = Element("fill", panel.transform(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 20});
  EXPECT_EQ(panel.rect().size(), glm::vec2(900, 400));
  EXPECT_EQ(fill.rect().size(), glm::vec2(900, 20)) << "a child's size follows its parent's now";

  panel.SetSizeDelta({-200, -100});
  fill.SetAnchoredPosition({3, 4});
  EXPECT_EQ(fill.rect().size(), glm::vec2(800, 20));
  EXPECT_EQ(fill.anchoredPosition(), glm::vec2(3, 4));

  // The screen turns mid-frame: the rectangles know at once; the Transforms on demand.
  engine->SetScreenSize(500, 1000);
  // The ratios 0.5 and 2 cancel out at a match of 0.5, so the scale stays 1 and the canvas is
  // 500×1000. The panel becomes 300×900, and the fill takes its width of 300.
  EXPECT_EQ(canvas->rectTransform()->rect().size(), glm::vec2(500, 1000));
  EXPECT_EQ(fill.rect().size(), glm::vec2(300, 20));
  Canvas::ForceLayout();
  EXPECT_EQ(canvas->rectTransform()->sizeDelta(), glm::vec2(500, 1000));
  EXPECT_EQ(fill.transform().localPosition(), glm::vec3(-147, -446, 0))
      << "the panel's lower-left (-150, -450) plus (3, 4)";
}

// The icon hangs from its parent's top-right corner, and its local position is measured from the
// parent's pivot. The left panel's pivot is on its left edge, so the corner is at (200, 300) and
// the icon at (190, 290).
TEST_F(LayoutTest, AnElementMovedToAnotherParentIsPlacedInIt) {
  engine->SetScreenSize(800, 600);
  MakeCanvas();
  canvas->SetReferenceResolution({800, 600});
  auto& left = Element("left", canvas->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {200, 0});
  auto& right = Element("right", canvas->transform(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, 0});
  auto& icon = Element("icon", left.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 40});
  RunFrames(1);
  EXPECT_EQ(icon.transform().localPosition(), glm::vec3(190, 290, 0));

  // The anchored position (-10, -10) is kept, but the corner is now at (0, 300) from the new
  // parent's pivot.
  icon.transform().SetParent(&right.transform(), false);
  RunFrames(1);
  EXPECT_EQ(icon.transform().localPosition(), glm::vec3(-10, 290, 0))
      << "the top-right corner of the right panel, whose pivot is on its right edge";
}

// `placedCount` is a running total, so each check adds the elements placed by the latest change to
// the counts before it.
TEST_F(LayoutTest, OnlyWhatChangedIsPlaced) {
  engine->SetScreenSize(1080, 1920);
  MakeCanvas();
  auto& panel =
      Element("panel", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  auto& button =
      Element("button", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
  // The title's width follows the panel's and the icon sits at the button's centre, so each
  // depends on its parent's size; this decides which of them is placed again below.
  Element("title", panel.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80});
  Element("icon", button.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  RunFrames(1);
  const long long all = layout->placedCount();
  EXPECT_EQ(all, 5) << "canvas, panel, button, title, icon";

  RunFrames(3);
  EXPECT_EQ(layout->placedCount(), all) << "nothing changed, nothing placed";

  button.SetAnchoredPosition({-30, -30});
  RunFrames(1);
  EXPECT_EQ(layout->placedCount(), all + 1) << "a move keeps its child where it is in it";

  // The button and its icon are both placed: the centre moves from (-50, -50) to (-60, -60) as
  // seen from the button's top-right pivot.
  button.SetSizeDelta({120, 120});
  RunFrames(1);
  EXPECT_EQ(layout->placedCount(), all + 3) << "a new size re-places its child";

  // Four are placed: canvas, panel, button and title. The button moves with its corner but stays
  // 120×120, so its icon is left out.
  engine->SetScreenSize(1920, 1080);
  RunFrames(1);
  EXPECT_EQ(layout->placedCount(), all + 7)
      << "a new screen: the canvas, its children, and the stretched panel's child";
}

}  // namespace
