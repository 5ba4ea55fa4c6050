// An engine whose assets are the game's own data and prefabs, with a build list of twelve copies
// of one small level: the level interface prefab, a floating coin icon and a coin owner. The next-
// level rule (levelCountOfGame 10 in the prefab) then reaches indices that exist from 0 to 10.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "levelflow/in_game_ui.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/rect_transform.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/coin_handler_scene.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace levelflow_testing {

inline constexpr int kLevelCount = 12;

inline const std::string kLevel =
    R"({"objects": [
  {"prefab": "ui/level_interface", "id": "ui", "children": [
    {"id": "icon", "name": "Floating Icon", "active": false, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
      {"type": "Image", "fields": {"sprite": "coin", "raycastTarget": false}}]}]},
  )" +
    testing_support::CoinHandlerObject("coins",
                                       R"("canvas": "#ui@Canvas", "floatingIcon": "#icon@Image")",
                                       R"("icon": "coin",
                    "amountText": "#ui/Top Bar/Coin Counter/Coin Amount@TextLabel",
                    "iconTarget": "#ui/Top Bar/Coin Counter/Coin Icon")") +
    "]}";

class LevelFlowFixture : public testing_support::EngineFixture {
 protected:
  LevelFlowFixture() : assets_("levelflow") {
    namespace fs = std::filesystem;
    const fs::path root = assets_.path();
    fs::create_directory_symlink(testing_support::AssetsDir() / "data", root / "data");
    fs::create_directory_symlink(testing_support::AssetsDir() / "prefabs", root / "prefabs");
    fs::create_directory(root / "scenes");
    std::ofstream(root / "scenes" / "level.json") << kLevel;
    std::string list = "[";
    for (int i = 0; i < kLevelCount; ++i)
      list += (i ? ", " : "") + std::string("\"scenes/level.json\"");
    std::ofstream(root / "scenes" / "build.json") << list << "]";
    engine.reset();
    engine = std::make_unique<platform::Engine>(root);
    app::WireEngine(*engine, {.physics = false});
    engine->SetScreenSize(1080, 1920);
    engine->SetDebugKeys(true);  // the tests end levels and add coins with C, F and Space
  }

  /// Opens build index `index` as the stored level and runs its first frame.
  InGameUI& OpenLevel(int index) {
    SaveLoadManager::SetLastPlayedLevel(index);
    engine->LoadSceneImmediate(index);
    RunFrames(1);
    return *InGameUI::instance;
  }

  platform::SceneObject& Find(const std::string& path) {
    platform::Transform* t = scene().Find("Level Interface")->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->object();
  }
  /// Presses and releases the pointer over the element at `path` (two frames: the release
  /// clicks in the second).
  void Tap(const std::string& path) {
    platform::Canvas::ForceLayout();
    const auto r = platform::InterfaceRaycaster::ScreenRect(
        *Find(path).GetComponent<platform::RectTransform>());
    ASSERT_TRUE(r.has_value()) << path;
    input().Play(platform::ScriptedInput{}.Down(0, r->center()).Up(1, r->center()));
    RunFrames(2);
  }
  void Key(const std::string& key) {
    input().Play(platform::ScriptedInput{}.Key(0, key, true).Key(1, key, false));
    RunFrames(1);
  }
  /// Runs frames of 1/60 s for about `seconds`.
  void Wait(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

  platform::InputSystem& input() { return *engine->GetSystem<platform::InputSystem>(); }
  const std::vector<platform::AnalyticsEvent>& analytics() {
    return static_cast<platform::RecordingAnalyticsClient&>(
               engine->GetSystem<platform::Analytics>()->client())
        .events();
  }
  const std::vector<platform::HapticKind>& haptics() {
    return engine->GetSystem<platform::Haptics>()->backend().performed();
  }
  CurrenciesHandler& coins() { return *CurrenciesHandler::GetInstance(); }

 private:
  testing_support::ScratchDir assets_;
};

}  // namespace levelflow_testing
