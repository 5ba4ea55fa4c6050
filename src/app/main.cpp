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

// Until the input system takes them, the window's events are only logged (pointer moves and
// stick axes, which come every frame, are left out).
void LogEvent(const platform::InputEvent& e) {
  using T = platform::InputEventType;
  static const char* const kNames[] = {"PointerDown",   "PointerUp",   "PointerMove", "KeyDown",
                                       "KeyUp",         "PointerAxes", "FocusLost",   "FocusGained",
                                       "ScreenResized", "Quit"};
  if (e.type == T::PointerMove || e.type == T::PointerAxes) return;
  std::string line = std::string("input: ") + kNames[static_cast<int>(e.type)];
  if (!e.key.empty()) line += " " + e.key;
  if (e.type == T::PointerDown || e.type == T::PointerUp || e.type == T::ScreenResized) {
    line += " (" + std::to_string(static_cast<int>(e.position.x)) + ", " +
            std::to_string(static_cast<int>(e.position.y)) + ")";
  }
  platform::Log::Info(line);
}

int RunWindowed(const app::Options& o) {
  platform::SdlWindow window({});
  // The engine goes before the window, so the GL renderer is gone before its context.
  platform::Engine engine(AssetsDir());
  const glm::ivec2 size = window.drawableSize();
  engine.SetScreenSize(size.x, size.y);
  window.SetResizeCallback([&](int w, int h) { engine.SetScreenSize(w, h); });
  window.SetSink(LogEvent);
  app::WireEngine(engine, {.renderer = app::RendererBackend::Gl});
  engine.LoadSceneNow(o.scene);

  const bool shot = !o.screenshot.empty();
  long long frames = o.framesSet ? o.frames : -1;
  if (shot) frames = o.atFrame + 1;
  app::FramePacer pacer;
  app::HeadlessRunner::Summary summary = app::DesktopLoop::Run(
      engine, frames, pacer, window.vsync(), [&] { return window.PumpEvents(); },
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
      code = RunWindowed(o);
    } else {
      platform::Engine engine(AssetsDir());
      app::WireEngine(engine);
      engine.LoadSceneNow(o.scene);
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
