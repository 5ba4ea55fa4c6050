// punchline in a browser: the page's canvas is the window (WebGL2 through SDL2), the browser
// paces the frames, settings live in the browser's storage, and the game stops while the page
// is hidden. Every change a watcher checks is logged as a "play:" line.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/frame_pacer.h"
#include "app/interface_fit.h"
#include "app/play_report.h"
#include "platform/browser/browser_store.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/null/in_memory_store.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/log.h"
#include "platform/store/retrying_store.h"

namespace {

// Everything the frame callback needs; it outlives main, which returns to the browser.
struct Page {
  std::unique_ptr<platform::SettingsStore> storage;
  // What the game writes through: a write the storage refuses (full) is kept and tried again.
  std::unique_ptr<platform::RetryingStore> store;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<platform::Engine> engine;
  platform::InputSystem* input = nullptr;
  app::FramePacer pacer;
  app::PlayReport report;
  bool hidden = false;
  bool resumed = false;
  long long frames = 0;
  glm::ivec2 reportedScreen{0};
  glm::ivec2 pendingScreen{0};
  int settledFrames = 0;
};

Page* page = nullptr;

// clang-format off
// The level to open: "?scene=N" in the page's address (as --scene on the desktop), else 0.
EM_JS(int, punchline_scene_from_address, (), {
  const n = Number(new URLSearchParams(location.search).get("scene"));
  return Number.isInteger(n) && n >= 0 ? n : 0;
});
// clang-format on

std::unique_ptr<platform::SettingsStore> OpenStore() {
  try {
    return std::make_unique<platform::BrowserStore>();
  } catch (const std::exception& e) {
    platform::Log::Warning(std::string(e.what()) + "; progress lasts until the page closes");
    return std::make_unique<platform::InMemoryStore>();
  }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  page->hidden = e->hidden;
  if (!e->hidden) page->resumed = true;
  // A hidden page may be closed without another word: the last chance for kept writes.
  if (e->hidden) page->store->Retry();
  std::printf("play: %s\n", e->hidden ? "paused (page hidden)" : "resumed");
  return EM_FALSE;
}

// A new screen size (the page opened, the phone turned), once it held for two frames so the
// interface has laid itself out for it, with whether the controls on show still fit.
void ReportScreen(Page& p) {
  const glm::ivec2 now(p.engine->screenWidth(), p.engine->screenHeight());
  if (now != p.pendingScreen) {
    p.pendingScreen = now;
    p.settledFrames = 0;
  }
  if (now == p.reportedScreen || ++p.settledFrames < 2) return;
  p.reportedScreen = now;
  std::printf("play: screen %dx%d\n", now.x, now.y);
  const std::vector<std::string> faults = app::InterfaceFit::Faults(p.engine->scene(), now);
  for (const std::string& fault : faults) std::printf("play: interface fault: %s\n", fault.c_str());
  if (faults.empty()) std::printf("play: interface fits\n");
}

void Frame() {
  Page& p = *page;
  p.window->PumpEvents();
  if (p.hidden) return;
  if (p.resumed) {
    // The time the page spent hidden is not game time.
    p.pacer = app::FramePacer();
    p.resumed = false;
  }
  try {
    p.engine->Frame(p.pacer.NextFrame(p.engine->targetFrameRate(), true));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "punchline: %s\n", e.what());
    emscripten_cancel_main_loop();
    return;
  }
  p.window->Swap();
  if (p.frames++ == 0) std::printf("play: first frame at %.0f ms\n", emscripten_get_now());
  for (const std::string& line : p.report.Next(app::PlayReport::Of(p.engine->scene()))) {
    std::printf("%s\n", line.c_str());
  }
  ReportScreen(p);
}

}  // namespace

int main() {
  try {
    page = new Page();
    page->storage = OpenStore();
    page->store = std::make_unique<platform::RetryingStore>(*page->storage);
    platform::SettingsStore::SetCurrent(page->store.get());
    // Analytics keep their lines in the page's memory file system.
    const std::filesystem::path dataDir = "/data";
    std::filesystem::create_directories(dataDir);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    platform::SdlWindow::Options options;
    options.width = cssWidth > 0 ? static_cast<int>(cssWidth) : options.width;
    options.height = cssHeight > 0 ? static_cast<int>(cssHeight) : options.height;
    options.gles = true;
    page->window = std::make_unique<platform::SdlWindow>(options);
    page->engine = std::make_unique<platform::Engine>("/assets");
    platform::Engine& engine = *page->engine;
    const glm::ivec2 size = page->window->drawableSize();
    engine.SetScreenSize(size.x, size.y);
    page->window->SetResizeCallback([&engine](int w, int h) { engine.SetScreenSize(w, h); });
    app::WireEngine(
        engine, {.soundDevice = true, .dataDir = dataDir, .renderer = app::RendererBackend::Gl});
    page->input = engine.GetSystem<platform::InputSystem>();
    page->window->SetSink([](const platform::InputEvent& e) { page->input->Push(e); });
    engine.LoadSceneImmediate(punchline_scene_from_address());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    std::printf("play: loaded at %.0f ms\n", emscripten_get_now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 1;
  }
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
