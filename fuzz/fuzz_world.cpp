// Building the fuzz world: registration, the scratch assets copy and the fixed fuzz assets.
#include "fuzz_world.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_types.h"
#include "platform/core/reflection_test_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace {

namespace fs = std::filesystem;

// Prefabs and tables inputs may name, so nesting, overrides and data references get exercised.
constexpr const char* kFixedAssets[][2] = {
    {"prefabs/crate.json",
     R"({"id": "crate", "name": "Crate", "components": [{"type": "Gadget", "fields": {"count": 3,
        "other": "#lid", "onFire": [{"target": "#lid@Target", "method": "Hit", "args": []}]}}],
        "children": [{"id": "lid", "name": "Lid", "components": [{"type": "Target"}]}]})"},
    {"prefabs/stack.json",
     R"({"prefab": "crate", "name": "Stack", "overrides": {"Lid": {"name": "Top"},
        "@Gadget": {"label": "stacked", "step": {"at": 2}}},
        "children": [{"prefab": "crate", "position": [0, 1, 0]}]})"},
    {"data/table_a.json", R"({"rows": [{"key": "a", "value": 1}], "next": "table_b"})"},
    {"data/table_b.json", R"({"rows": [], "next": null})"},
    {"data/size.json", R"({"size": 3})"},
};

// Inputs are written to a file once per run: memory-backed storage makes that cheap.
fs::path ScratchRoot() {
  // With an error_code, a missing /dev/shm reads as false instead of throwing, and the system's
  // temporary folder is used.
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

// A fresh folder of its own: a name made from the process id collides where every process has
// the same one (the browser build's tests running side by side).
fs::path MakeScratchFolder() {
  std::string name = (ScratchRoot() / "punchline_fuzz_XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("fuzz: cannot make a scratch folder");
    std::abort();
  }
  return name;
}

}  // namespace

FuzzWorld& FuzzWorld::Get() {
  // Built on the first call and destroyed at normal exit, which is when the scratch folder is
  // removed.
  static FuzzWorld world;
  return world;
}

FuzzWorld::FuzzWorld() : assets_(MakeScratchFolder()) {
  platform::Log::SetConsoleEnabled(false);
  platform::Random::Seed(12345);
  platform::SettingsStore::SetCurrent(&store_);
  platform::RegisterUiTypes();
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  Velka::Stats::RegisterStatsTypes();
  AsyncOperands::RegisterTweenTypes();
  app::RegisterAppTypes();
  reflection_test::RegisterReflectionTestTypes();

  fs::copy(PUNCHLINE_FUZZ_ASSETS_DIR, assets_, fs::copy_options::recursive);
  for (const auto& [relative, text] : kFixedAssets) WriteAsset(relative, text);
  engine_ = std::make_unique<platform::Engine>(assets_);
}

platform::Engine& FuzzWorld::FreshEngine() {
  // Destroys the old engine before the new one is built; assignment alone would have both alive
  // for a moment. References taken from the old engine or its scene dangle after this.
  engine_.reset();
  engine_ = std::make_unique<platform::Engine>(assets_);
  return *engine_;
}

FuzzWorld::~FuzzWorld() {
  // The engine goes first, while the settings store is still registered and its assets folder
  // still exists.
  engine_.reset();
  platform::SettingsStore::SetCurrent(nullptr);
  std::error_code ignored;
  fs::remove_all(assets_, ignored);
}

void FuzzWorld::WriteAsset(const std::string& relative, std::string_view bytes) const {
  const fs::path path = assets_ / relative;
  fs::create_directories(path.parent_path());
  // Truncating matters when an input is shorter than the last one: no tail of the old bytes
  // remains.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a write error that the stream's destructor would swallow.
  Check(static_cast<bool>(out.flush()), "could not write a fuzz input into the scratch assets");
}

void FuzzWorld::Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  // abort runs no destructors, so the scratch folder stays on disk after a failed check.
  std::abort();
}
