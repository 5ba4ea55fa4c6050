// punchline: parses the command line, wires the engine to its backends and runs the game: in a
// window when a display is there (or offscreen for a screenshot), headless otherwise.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/command_line.h"
#include "app/desktop_loop.h"
#include "app/engine_wiring.h"
#include "app/frame_pacer.h"
#include "app/headless_runner.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/gl/screenshot.h"
#include "platform/input/input_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/data_dir.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("PUNCHLINE_ASSETS_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(PUNCHLINE_ASSETS_DIR);
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

int RunWindowed(const app::Options& o, const std::filesystem::path& dataDir) {
  platform::SdlWindow window({});
  // The engine goes before the window, so the GL renderer is gone before its context.
  platform::Engine engine(AssetsDir());
  const glm::ivec2 size = window.drawableSize();
  engine.SetScreenSize(size.x, size.y);
  window.SetResizeCallback([&](int w, int h) { engine.SetScreenSize(w, h); });
  // A player's engine: sound, controller rumble, analytics in the data folder, the GL renderer.
  app::WireEngine(engine, {.soundDevice = true,
                           .controllerRumble = true,
                           .dataDir = dataDir,
                           .renderer = app::RendererBackend::Gl});
  platform::InputSystem* input = engine.GetSystem<platform::InputSystem>();
  window.SetSink([input](const platform::InputEvent& e) { input->Push(e); });
  engine.LoadSceneImmediate(o.scene);

  const bool shot = !o.screenshot.empty();
  long long frames = o.framesSet ? o.frames : -1;
  if (shot) frames = o.atFrame + 1;
  app::FramePacer pacer;
  app::HeadlessRunner::Summary summary = app::DesktopLoop::Run(
      engine, frames, pacer, window.vsync(),
      [&] { return window.PumpEvents() && !input->quitRequested(); },
      [&](long long frame) {
        if (shot && frame == o.atFrame) {
          platform::Screenshot::ReadBackBuffer(engine.screenWidth(), engine.screenHeight())
              .WritePng(o.screenshot);
        }
        window.Swap();
      });
  std::printf("%s\n", summary.Line().c_str());
  if (shot) std::printf("screenshot: %s (frame %lld)\n", o.screenshot.c_str(), o.atFrame);
  return 0;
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

    bool windowed = !o.headless;
    // Without a display SDL would quietly open an invisible window: choose on purpose.
    if (windowed && !HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
      if (!o.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::fprintf(stderr, "No display found; drawing offscreen for the screenshot.\n");
      } else {
        std::fprintf(stderr, "No display found; running headless.\n");
        windowed = false;
      }
    }
    int code = 0;
    if (windowed) {
      code = RunWindowed(o, dataDir);
    } else {
      platform::Engine engine(AssetsDir());
      app::WireEngine(engine, {.dataDir = dataDir});
      engine.LoadSceneImmediate(o.scene);
      app::HeadlessRunner::Summary summary = app::HeadlessRunner::Run(engine, o.frames);
      std::printf("%s\n", summary.Line().c_str());
    }
    platform::SettingsStore::SetCurrent(nullptr);
    return code;
  } catch (const platform::LoadError& e) {
    platform::SettingsStore::SetCurrent(nullptr);
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    platform::SettingsStore::SetCurrent(nullptr);
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 1;
  }
}
