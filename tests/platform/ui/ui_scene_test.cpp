// Interface components read from a level file: field names and enum names, values brought into
// range on creation, anchored positions placed in the canvas, and copies that keep them.
#include <gtest/gtest.h>

#include "app/engine_wiring.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Loads small JSON levels through the scene loader into a wired engine and reads the resulting
// components back. One shared level supplies a canvas with a filled image, a slider and a gradient
// label; two tests carry their own short text. Where a test compares local positions it runs a
// frame first. The other checks cover copying, objects that start hidden, and a file that is
// rejected as a whole.
constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas",
   "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera",
                                   "referenceResolution": [540, 960]}}],
   "children": [
     {"name": "Bar",
      "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                             "pivot": [0, 1], "sizeDelta": [200, 40],
                                             "anchoredPosition": [10, -10]}},
        {"type": "Image", "fields": {"sprite": "bar", "type": "Filled", "fillMethod": "Radial360",
                                     "fillAmount": 2, "color": "#FF000080",
                                     "raycastTarget": false}},
        {"type": "Slider", "fields": {"maxValue": 10, "value": 12, "wholeNumbers": true}}]},
     {"name": "Label",
      "components": [
        {"type": "TextLabel", "fields": {"text": "关卡 12", "enableGradient": true,
                                         "gradient": {"topLeft": [1, 0, 0], "bottomRight": [0, 0, 1]}}}]}]}
]})";

class UiSceneTest : public testing_support::EngineFixture {
 protected:
  UiSceneTest() {
    app::WireEngine(*engine, {.physics = false});
    engine->assets().Declare(AssetKind::Sprite, "bar");  // no renderer makes sprites here
    // The screen is exactly twice the 540 by 960 reference resolution in both directions, so the
    // canvas has the screen's shape and keeps its reference size in canvas units. Another aspect
    // ratio could change that size and with it the positions expected below.
    engine->SetScreenSize(1080, 1920);
  }
};

TEST_F(UiSceneTest, ALevelFileBuildsTheInterface) {
  int heard = 0;
  auto roots = SceneLoader(scene()).LoadSceneText(kScene, "ui.json");
  ASSERT_EQ(roots.size(), 1u);
  RunFrames(1);
  SceneObject& canvasObj = *roots[0];
  auto* canvas = canvasObj.GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode(), CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvasObj.GetComponent<RectTransform>()->sizeDelta(), glm::vec2(540, 960));

  SceneObject& bar = canvasObj.transform().Find("Bar")->object();
  // The canvas is centred on its origin and spans -270 to 270 across and -480 to 480 up. Anchor
  // (0, 1) is the top-left corner, (-270, 480), and adding (10, -10) gives (-260, 470). The bar's
  // size of 200 by 40 takes no part in it.
  EXPECT_EQ(bar.transform().localPosition(), glm::vec3(-260, 470, 0))
      << "top-left anchor (-270, 480) plus the anchored position";
  auto* image = bar.GetComponent<Image>();
  EXPECT_EQ(image->sprite().name, "bar");
  EXPECT_EQ(image->type(), ImageType::Filled);
  EXPECT_EQ(image->fillMethod(), FillMethod::Radial360);
  // The level asks for 2, and a fill amount stops at 1.
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  EXPECT_FALSE(image->raycastTarget());
  // The last colour byte, 0x80, is 128 of 255, about 0.502; the tolerance absorbs float rounding.
  EXPECT_NEAR(image->color().a, 128.0f / 255.0f, 1e-6f);

  auto* slider = bar.GetComponent<Slider>();
  // Subscribing does not replay the current value, so the count is still 0 afterwards.
  slider->AddListener([&](float) { ++heard; });
  EXPECT_FLOAT_EQ(slider->value(), 10) << "brought into range on creation";
  EXPECT_EQ(heard, 0);

  auto* label = canvasObj.transform().Find("Label")->object().GetComponent<TextLabel>();
  EXPECT_EQ(label->text(), "关卡 12");
  EXPECT_TRUE(label->enableGradient());
  EXPECT_EQ(label->gradient().topLeft, Color::red());
  EXPECT_EQ(label->gradient().topRight, Color::white()) << "corners not given stay white";
}

TEST_F(UiSceneTest, ACopyKeepsTheLivePosition) {
  auto roots = SceneLoader(scene()).LoadSceneText(kScene, "ui.json");
  Transform& bar = *roots[0]->transform().Find("Bar");
  // Moves the bar away from its authored (10, -10), so a copy built from the level's fields
  // instead of the live state would give a different position.
  bar.object().GetComponent<RectTransform>()->SetAnchoredPosition({50, -60});
  SceneObject& copy = scene().Instantiate(bar.object(), &roots[0]->transform());
  EXPECT_EQ(copy.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(50, -60));
  RunFrames(1);
  // Same top-left anchor as the original: -270 + 50 = -220 and 480 - 60 = 420.
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(-220, 420, 0));
  EXPECT_EQ(copy.transform().localPosition(), bar.localPosition());
}

// A hidden panel gets its first OnCreate only when it is shown: a position code gives it while
// hidden must survive that, and reading it while hidden gives the authored one.
TEST_F(UiSceneTest, AnAnchoredPositionSetWhileHiddenSurvivesTheFirstShow) {
  const char* text = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "Panel", "active": false, "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [10, -10]}}]}]}]})";
  auto roots = SceneLoader(scene()).LoadSceneText(text, "hidden.json");
  SceneObject& panel = roots[0]->transform().Find("Panel")->object();
  auto* rt = panel.GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, -10)) << "the authored position, while hidden";

  rt->SetAnchoredPosition({50, 60});
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(50, 60));
  panel.SetActive(true);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(50, 60)) << "showing it keeps what code set";
  RunFrames(1);
  // The panel names no anchors, and its local position equals the anchored one, measured from the
  // centre of the canvas.
  EXPECT_EQ(panel.transform().localPosition(), glm::vec3(50, 60, 0));
}

TEST_F(UiSceneTest, AnUnknownEnumNameIsRejectedWithItsPlace) {
  const char* bad = R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"renderMode": "Sideways"}}]}]})";
  try {
    SceneLoader(scene()).LoadSceneText(bad, "bad.json");
    // FAIL returns from the test, so the lookup after the catch block runs only once the loader
    // has thrown a LoadError.
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file(), "bad.json");
    EXPECT_NE(e.pointer().find("renderMode"), std::string::npos) << e.pointer();
    // The error names accepted values, and finding one valid name among them is enough here.
    EXPECT_NE(e.expected().find("ScreenSpaceOverlay"), std::string::npos) << e.expected();
  }
  EXPECT_EQ(scene().Find("Canvas"), nullptr) << "nothing of the file is left";
}

}  // namespace
