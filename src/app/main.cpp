// punchline: parses the command line, wires the engine to its backends and runs the game.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/command_line.h"
#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/services/data_dir.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("PUNCHLINE_ASSETS_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(PUNCHLINE_ASSETS_DIR);
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine::Result cl = app::CommandLine::Parse(argc, argv);
  if (cl.outcome == app::CommandLine::Outcome::Exit) {
    std::fprintf(cl.exitCode == 0 ? stdout : stderr, "%s\n", cl.message.c_str());
    return cl.exitCode;
  }
  const app::Options& o = cl.options;

  std::filesystem::path dataDir;
  try {
    dataDir = platform::DataDir::Resolve(o.dataDir);
  } catch (const std::exception& e) {
    // A folder the user named that cannot be used is a bad argument like any other.
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return o.dataDir.empty() ? 1 : 2;
  }

  try {
    platform::SqliteStore store(dataDir / platform::SqliteStore::kFileName);
    platform::SettingsStore::SetCurrent(&store);
    platform::Random::Seed(o.seed);

    if (!o.headless) {
      std::fprintf(stderr, "%s",
                   std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")
                       ? "The windowed renderer is not built yet; running headless.\n"
                       : "No display found; running headless.\n");
    }

    platform::Engine engine(AssetsDir());
    app::WireEngine(engine);
    engine.LoadSceneNow(o.scene);
    app::HeadlessRunner::Summary summary = app::HeadlessRunner::Run(engine, o.frames);
    std::printf("%s\n", summary.Line().c_str());
    platform::SettingsStore::SetCurrent(nullptr);
    return 0;
  } catch (const platform::LoadError& e) {
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 1;
  }
}
