// InterfaceFit names the controls that leave the screen or overlap, leaves out a tap-anywhere
// surface, and finds the level's own interface fitting a phone held either way.
#include "app/interface_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelflow/in_game_ui.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace app {
namespace {

using platform::SceneObject;

class InterfaceFitTest : public testing_support::EngineFixture {
 protected:
  InterfaceFitTest() { engine->SetScreenSize(400, 200); }

  // A button anchored at the canvas's lower-left corner, in pixels (one a canvas unit).
  void MakeButton(const std::string& name, glm::vec2 at, glm::vec2 size) {
    if (!canvas_) {
      canvas_ = &scene().CreateObject("Canvas");
      canvas_->AddComponent<platform::RectTransform>();
      canvas_->AddComponent<platform::Canvas>().SetReferenceResolution({400, 200});
    }
    SceneObject& o = scene().CreateObject(name, &canvas_->transform());
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    o.AddComponent<platform::Image>();
    o.AddComponent<platform::Button>();
  }

  std::vector<std::string> Faults() {
    RunFrames(1);
    return InterfaceFit::Faults(scene(), {400, 200});
  }

  SceneObject* canvas_ = nullptr;
};

TEST_F(InterfaceFitTest, NamesControlsOffTheScreenAndOverlappingOnesButNotATapAnywhereSurface) {
  MakeButton("Tap Anywhere", {0, 0}, {400, 200});
  MakeButton("Pause", {10, 150}, {40, 40});
  MakeButton("Shop", {60, 150}, {40, 40});  // touching edges are apart
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  MakeButton("Coins", {380, 150}, {40, 40});
  MakeButton("Cards", {30, 160}, {40, 20});
  EXPECT_EQ(Faults(),
            (std::vector<std::string>{"'Coins' leaves the screen (380, 150, 40 x 40)",
                                      "'Pause' overlaps 'Cards'", "'Shop' overlaps 'Cards'"}));
}

// The level's interface on its start screen and during a run, as a phone shows it upright and
// turned on its side (390 x 844 points at three pixels a point).
using InterfaceFitLevelTest = testing_support::EngineFixture;

TEST_F(InterfaceFitLevelTest, TheLevelInterfaceFitsAPhoneHeldEitherWay) {
  for (const glm::ivec2 screen : {glm::ivec2(1170, 2532), glm::ivec2(2532, 1170)}) {
    engine->SetScreenSize(screen.x, screen.y);
    engine->LoadSceneImmediate(0);
    RunFrames(60);
    const std::string size = std::to_string(screen.x) + " x " + std::to_string(screen.y);
    EXPECT_EQ(InterfaceFit::Faults(scene(), screen), std::vector<std::string>{})
        << size << " at the start";
    InGameUI* ui = scene().FindObjectOfType<InGameUI>();
    ASSERT_NE(ui, nullptr);
    ui->StartLevel();
    RunFrames(60);
    EXPECT_EQ(InterfaceFit::Faults(scene(), screen), std::vector<std::string>{})
        << size << " running";
  }
}

}  // namespace
}  // namespace app
