// The boot scene opens the stored level; a stored index that names no level of the build list
// falls back to the first level with a warning. Runs the real boot scene over a small build list
// of its own: the boot scene and three one-object levels.
#include "levelflow/boot_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/engine_wiring.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/services/log.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

using platform::Log;

namespace {

constexpr int kScenes = 4;  // the boot scene and levels 1 to 3

class BootLoaderTest : public testing_support::EngineFixture {
 protected:
  BootLoaderTest() : assets_("boot") {
    namespace fs = std::filesystem;
    const fs::path root = assets_.path();
    fs::create_directory_symlink(testing_support::AssetsDir() / "data", root / "data");
    fs::create_directory(root / "scenes");
    fs::copy_file(testing_support::AssetsDir() / "scenes" / "boot.json",
                  root / "scenes" / "boot.json");
    std::ofstream(root / "scenes" / "build.json")
        << R"(["scenes/boot.json", "scenes/one.json", "scenes/two.json", "scenes/three.json"])";
    for (const char* name : {"one", "two", "three"}) {
      std::ofstream(root / "scenes" / (std::string(name) + ".json"))
          << R"({"objects": [{"name": ")" << name << R"("}]})";
    }
    engine.reset();
    engine = std::make_unique<platform::Engine>(root);
    app::WireEngine(*engine, {.physics = false});
  }

  const std::vector<platform::AnalyticsEvent>& analytics() {
    return static_cast<platform::RecordingAnalyticsClient&>(
               engine->GetSystem<platform::Analytics>()->client())
        .events();
  }

 private:
  testing_support::ScratchDir assets_;
};

TEST(BootLoaderRuleTest, OpensTheStoredLevelOrElseTheFirst) {
  const struct {
    int stored, scenes, opened;
  } cases[] = {{1, kScenes, 1},  {3, kScenes, 3}, {0, kScenes, 1}, {4, kScenes, 1},
               {-2, kScenes, 1}, {2, 2, 1},       {1, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(BootLoader::LevelToOpen(c.stored, c.scenes), c.opened)
        << "stored " << c.stored << " of " << c.scenes << " scenes";
  }
}

TEST_F(BootLoaderTest, TheBootSceneOpensTheStoredLevelAndWarnsOnlyForABadOne) {
  const struct {
    std::optional<int> stored;  // nullopt: nothing stored
    int opened;
    bool warned;
  } cases[] = {{std::nullopt, 1, false},
               {2, 2, false},
               {3, 3, false},
               {0, 1, true},
               {4, 1, true},
               {-1, 1, true}};
  for (const auto& c : cases) {
    const std::string label = c.stored ? std::to_string(*c.stored) : "nothing";
    store.DeleteAll();
    if (c.stored) SaveLoadManager::SetLastPlayedLevel(*c.stored);
    Log::ClearCaptured();
    engine->LoadSceneImmediate(0);
    ASSERT_EQ(engine->activeSceneIndex(), 0);
    RunFrames(1);  // the load waits for the end of the frame
    EXPECT_EQ(engine->activeSceneIndex(), c.opened) << "stored " << label;
    EXPECT_EQ(Log::CapturedContains(Log::Level::Warning, "BootLoader: the stored level"), c.warned)
        << "stored " << label;
    RunFrames(1);
    EXPECT_EQ(engine->activeSceneIndex(), c.opened) << "stays there, stored " << label;
  }
  EXPECT_TRUE(analytics().empty()) << "the boot scene reports nothing";
}

}  // namespace
