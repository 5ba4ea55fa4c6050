// Opens the stored level from the boot scene.
#include "levelflow/boot_loader.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "progression/stored_state/save_load_manager.h"

// Turns the stored build index into a scene to load. OnFirstFrame passes the index through
// LevelToOpen, warns when that changed it, then checks the result once more before loading.
int BootLoader::LevelToOpen(int stored, int sceneCount) {
  return stored >= kFirstLevel && stored < sceneCount ? stored : kFirstLevel;
}

void BootLoader::OnFirstFrame() {
  platform::Engine& engine = platform::Engine::Current();
  const int stored = SaveLoadManager::GetLastPlayedLevel();
  const int count = engine.sceneCount();
  const int level = LevelToOpen(stored, count);
  if (level != stored) {
    platform::Log::Warning(fmt::format(
        "BootLoader: the stored level is build index {}, which is not a level of the build list "
        "({} scenes, the boot scene at 0); opening build index {} instead.",
        stored, count, level));
  }
  // The fallback can itself be missing: with one scene and 1 stored, LevelToOpen returns 1, which
  // is not below 1, so nothing is loaded.
  if (level >= count) {
    platform::Log::Error(fmt::format(
        "BootLoader: the build list ({} scenes) has no level at build index {}; staying in the "
        "boot scene.",
        count, level));
    return;
  }
  engine.LoadScene(level);
}
