// Interface data: fill amounts stay within 0–1, text corner colours, the canvas scaler and the
// rect transform geometry under it, and registration by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/engine_wiring.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Sets properties on interface components and checks what they report back, from plain clamping
// and colour arithmetic to sizes that depend on the screen. Scale factors, canvas sizes and
// rectangles are read directly after a change, whereas the canvas's own size delta and the
// Transform positions are checked after a frame, when the layout has written them. The engine is
// wired without physics. The geometry tests chain their steps on the same objects, so later
// numbers build on earlier settings.
class UiTest : public testing_support::EngineFixture {
 protected:
  UiTest() { app::WireEngine(*engine, {.physics = false}); }
};

// NaN has to be handled on its own account, as it compares false with both limits; it ends up as
// 0, an empty fill.
TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
  auto& image = scene().CreateObject("Bar").AddComponent<Image>();
  struct Case {
    float set, expected;
  };
  const Case cases[] = {
      {0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << c.set;
  }
}

TEST_F(UiTest, TextCornerColoursTintTheGradientByTheLabelColour) {
  auto& label = scene().CreateObject("Text").AddComponent<TextLabel>();
  label.SetColor({1, 0.5f, 1, 0.5f});
  // The colours are listed as top left, top right, bottom left, bottom right. Setting them does
  // not turn the gradient on; that is a separate switch.
  label.SetGradient({Color::red(), Color::green(), Color::blue(), Color::white()});
  EXPECT_EQ(label.CornerColors(), CornerGradient(Color(1, 0.5f, 1, 0.5f)))
      << "with the gradient off every corner has the label colour";
  label.SetEnableGradient(true);
  CornerGradient c = label.CornerColors();
  EXPECT_EQ(c.topLeft, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(c.topRight, Color(0, 0.5f, 0, 0.5f));
  EXPECT_EQ(c.bottomLeft, Color(0, 0, 1, 0.5f));
  EXPECT_EQ(c.bottomRight, Color(1, 0.5f, 1, 0.5f));
}

// The scale is 2 to the power of the two ratios' base-2 logarithms, blended by the match value.
// For 1080×480 the ratios are 1 and 4, the logarithms 0 and 2, their mean 1 and the scale 2, where
// a plain average of the ratios would give 2.5.
TEST_F(UiTest, CanvasScalesToTheScreenByItsReferenceResolution) {
  struct Case {
    int screenW, screenH;
    glm::vec2 reference;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, {1080, 1920}, 0.0f, 1.0f}, {1080, 1920, {540, 960}, 0.0f, 2.0f},
      {1080, 1920, {2160, 1920}, 0.0f, 0.5f},  // matching the width
      {1080, 1920, {2160, 1920}, 1.0f, 1.0f},  // matching the height
      {1080, 1920, {2160, 960}, 0.5f, 1.0f},   // halfway on a log scale: 2^((−1 + 1) / 2)
      {1080, 1920, {1080, 480}, 0.5f, 2.0f},   // 2^((0 + 2) / 2)
      {1080, 1920, {0, 1920}, 0.0f, 1.0f},     // no reference: no scaling
  };
  SceneObject& o = scene().CreateObject("Canvas");
  auto& rt = o.AddComponent<RectTransform>();
  auto& canvas = o.AddComponent<Canvas>();
  // One canvas goes through all the rows on the same screen size, so from the second row on the
  // layout has to react to the reference resolution or match alone.
  for (const Case& c : cases) {
    engine->SetScreenSize(c.screenW, c.screenH);
    canvas.SetReferenceResolution(c.reference);
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    glm::vec2 size = canvas.size();
    EXPECT_NEAR(size.x, static_cast<float>(c.screenW) / c.scale, 1e-2f);
    EXPECT_NEAR(size.y, static_cast<float>(c.screenH) / c.scale, 1e-2f);
    // `size()` is already right without a frame; the size delta is compared only once the layout
    // has had a chance to write it.
    RunFrames(1);
    EXPECT_EQ(rt.sizeDelta(), size) << "the canvas keeps its rectangle in step";
    EXPECT_EQ(rt.rect().size(), size);
  }
}

// The render mode is set before the frame runs. A screen canvas would have its size delta replaced
// by the screen's size in canvas units, while this one keeps the 4×2 it was given.
TEST_F(UiTest, WorldCanvasKeepsItsAuthoredSize) {
  SceneObject& o = scene().CreateObject("WorldCanvas");
  auto& rt = o.AddComponent<RectTransform>();
  auto& canvas = o.AddComponent<Canvas>();
  canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
  rt.SetSizeDelta({4, 2});
  RunFrames(1);
  EXPECT_EQ(canvas.size(), glm::vec2(4, 2));
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

// The rectangle is relative to the pivot. The anchor box is 800 wide and a quarter of 600 tall, so
// the bar is 780×150, and with the pivot at its top-left corner it reaches from y -150 up to 0.
TEST_F(UiTest, RectTransformsLayOutInsideTheirParent) {
  engine->SetScreenSize(800, 600);
  SceneObject& root = scene().CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.SetReferenceResolution({800, 600});  // 800 × 600 canvas units

  SceneObject& bar = scene().CreateObject("Bar", &root.transform());
  auto& rt = bar.AddComponent<RectTransform>();
  // Stretched across the top quarter, 20 units narrower than the canvas.
  rt.SetAnchorMin({0, 0.75f});
  rt.SetAnchorMax({1, 1});
  rt.SetSizeDelta({-20, 0});
  rt.SetPivot({0, 1});
  RectTransform::Rect r = rt.rect();
  EXPECT_FLOAT_EQ(r.width, 780);
  EXPECT_FLOAT_EQ(r.height, 150);
  EXPECT_FLOAT_EQ(r.x, 0) << "pivot at the top-left corner";
  EXPECT_FLOAT_EQ(r.y, -150);

  // The anchor point of pivot (0, 1) is the parent's point (0, 1) of the anchor box: the
  // canvas's top-left corner (-400, 300) seen from its centre.
  rt.SetAnchoredPosition({10, -5});
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(10, -5));
  EXPECT_EQ(rt.placedPosition(), glm::vec2(-390, 295));
  RunFrames(1);
  EXPECT_EQ(bar.transform().localPosition(), glm::vec3(-390, 295, 0)) << "placed by the layout";

  // Writes over the layout's result by hand. The next placement puts x at -400 + 12 = -388 and y
  // back to 295, and only the 3 in z survives.
  bar.transform().SetLocalPosition({0, 0, 3});
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(10, -5)) << "the Transform is the layout's output";
  rt.SetAnchoredPosition({12, -5});
  RunFrames(1);
  EXPECT_EQ(bar.transform().localPosition(), glm::vec3(-388, 295, 3)) << "z is left alone";
  EXPECT_EQ(rt.parentSize(), glm::vec2(800, 600));

  SceneObject& icon = scene().CreateObject("Icon", &bar.transform());
  auto& irt = icon.AddComponent<RectTransform>();
  irt.SetSizeDelta({32, 32});
  EXPECT_EQ(irt.rect().size(), glm::vec2(32, 32)) << "equal anchors: the size delta is the size";
  // The parent here is the bar, so the size reported is the bar's own 780×150 and not the
  // canvas's.
  EXPECT_EQ(irt.parentSize(), glm::vec2(780, 150));
}

// Registration has to come first, since the components are then created from their names alone. A
// null result ends the test there, because the next check reads through the pointer; the name read
// back must be the one asked for.
TEST_F(UiTest, TypesAreRegisteredByName) {
  RegisterUiTypes();
  SceneObject& o = scene().CreateObject("o");
  for (const char* name :
       {"Canvas", "RectTransform", "RectMask", "Image", "TextLabel", "Slider", "Button",
        "ScrollView", "PointerDownTrigger", "PointerUpTrigger", "GridLayout"}) {
    Component* c = o.AddComponentByName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace
