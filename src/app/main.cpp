// punchline: parses the command line, wires the engine to its backends and runs the game: in a
// window when a display is there (or offscreen for a screenshot), headless otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/desktop_loop.h"
#include "app/engine_wiring.h"
#include "app/frame_pacer.h"
#include "app/headless_runner.h"
#include "app/play_session.h"
#include "autoplay/recording.h"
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

// Frames a level may take before a bounded run is called stuck (ten minutes of game).
constexpr long long kMostFramesPerLevel = 60LL * 60 * 10;

// The progress of a long run on stderr: one line per update, or one line rewritten in place
// when stderr is a terminal.
class ProgressLine {
 public:
  ProgressLine() : terminal_(isatty(fileno(stderr)) != 0) {}
  void Show(const std::string& text) {
    if (terminal_) {
      std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
      open_ = true;
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
  }
  void Close() {
    if (open_) std::fprintf(stderr, "\n");
    open_ = false;
  }

 private:
  bool terminal_;
  bool open_ = false;
};

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// What drives the run besides the player: the bot or a replay, the level bound, the recording.
struct Drive {
  uint64_t seed = 1;
  int scene = 0;
  std::optional<autoplay::Recording> replay;
  ProgressLine progress;

  app::PlaySession::Config Config(const app::Options& o) const {
    return {.autoplay = o.autoplay,
            .levels = o.levels,
            .record = !o.record.empty(),
            .replay = replay ? &*replay : nullptr,
            .scripted = !o.screenshot.empty()};
  }
  app::PlaySession Session(platform::Engine& engine, const app::Options& o) {
    app::PlaySession::Print shown;
    if (!o.quiet) shown = [this](const std::string& t) { progress.Show(t); };
    return app::PlaySession(engine, Config(o), PrintLine, shown);
  }
  // After the run: the recording written, and whether the level bound was reached.
  int Finish(app::PlaySession& session, const app::Options& o, long long frames) {
    progress.Close();
    if (!o.record.empty()) session.TakeRecording(seed, scene, frames).Save(o.record);
    if (o.levels > 0 && session.levelsEnded() < o.levels) {
      std::fprintf(stderr, "punchline: %d of %d levels ended in %lld frames\n",
                   session.levelsEnded(), o.levels, frames);
      return o.framesSet ? 0 : 1;
    }
    return 0;
  }
};

int RunWindowed(const app::Options& o, const std::filesystem::path& dataDir, Drive& drive) {
  const bool shot = !o.screenshot.empty();
  platform::SdlWindow::Options windowOptions;
  if (shot) {
    // The headless screen, so the game laid out and steered on it is the headless run's.
    windowOptions.width = platform::Engine::kHeadlessScreenWidth;
    windowOptions.height = platform::Engine::kHeadlessScreenHeight;
  }
  platform::SdlWindow window(windowOptions);
  // The engine goes before the window, so the GL renderer is gone before its context.
  platform::Engine engine(AssetsDir());
  const glm::ivec2 size = window.drawableSize();
  engine.SetScreenSize(size.x, size.y);
  window.SetResizeCallback([&](int w, int h) { engine.SetScreenSize(w, h); });
  // A player's engine: sound, controller rumble, analytics in the data folder, the GL renderer.
  // A screenshot is a headless run that draws: no sound device.
  app::WireEngine(engine, {.soundDevice = !shot,
                           .controllerRumble = true,
                           .dataDir = dataDir,
                           .renderer = app::RendererBackend::Gl});
  engine.SetDebugKeys(o.debug);
  platform::InputSystem* input = engine.GetSystem<platform::InputSystem>();
  if (drive.replay && drive.replay->screen != size) {
    // Pointer positions are the recording's screen pixels: another size plays another game.
    std::fprintf(stderr,
                 "punchline: warning: the replay will not match its recording in this window "
                 "(recorded at %dx%d, window %dx%d); replay it with --headless\n",
                 drive.replay->screen.x, drive.replay->screen.y, size.x, size.y);
  }
  if (shot && size != glm::ivec2(engine.kHeadlessScreenWidth, engine.kHeadlessScreenHeight)) {
    std::fprintf(stderr,
                 "punchline: warning: the screenshot window is %dx%d, not the headless %dx%d; "
                 "the run will differ from the headless one\n",
                 size.x, size.y, engine.kHeadlessScreenWidth, engine.kHeadlessScreenHeight);
  }
  engine.LoadSceneImmediate(drive.scene);
  app::PlaySession session = drive.Session(engine, o);
  session.Start();
  // A replay or a screenshot plays its script alone: a click or a focus loss (which pauses)
  // would make another game.
  window.SetSink([&session](const platform::InputEvent& e) { session.TakeLiveInput(e); });

  long long frames = o.framesSet ? o.frames : -1;
  if (drive.replay) frames = drive.replay->frames;
  if (shot) frames = o.atFrame + 1;
  // Frames drawn for a file advance the headless clock, so frame N is N/60 s into the game.
  app::FramePacer pacer =
      shot ? app::FramePacer::Fixed(app::HeadlessRunner::kFrameSeconds) : app::FramePacer();
  app::HeadlessRunner::Summary summary = app::DesktopLoop::Run(
      engine, frames, pacer, window.vsync(),
      [&] { return window.PumpEvents() && !input->quitRequested(); },
      [&](long long frame) {
        if (shot && frame == o.atFrame) {
          platform::Screenshot::ReadBackBuffer(engine.screenWidth(), engine.screenHeight())
              .WritePng(o.screenshot);
        }
        window.Swap();
      },
      &session);
  const int code = drive.Finish(session, o, summary.frames);
  std::printf("%s\n", summary.Line().c_str());
  if (shot) std::printf("screenshot: %s (frame %lld)\n", o.screenshot.c_str(), o.atFrame);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine::Result cl = app::CommandLine::Parse(argc, argv);
  if (cl.outcome == app::CommandLine::Outcome::Exit) {
    std::fprintf(cl.exitCode == 0 ? stdout : stderr, "%s\n", cl.message.c_str());
    return cl.exitCode;
  }
  const app::Options& o = cl.options;
  // The report is on stdout; stderr has the log and the progress, or only what went wrong.
  if (o.quiet) platform::Log::SetConsoleLevel(platform::Log::Level::Warning);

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
    Drive drive;
    drive.seed = o.seed;
    drive.scene = o.scene;
    if (!o.replay.empty()) {
      drive.replay = autoplay::Recording::Load(o.replay);
      drive.seed = drive.replay->seed;
      drive.scene = drive.replay->scene;
    }
    platform::Random::Seed(drive.seed);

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
      code = RunWindowed(o, dataDir, drive);
    } else {
      platform::Engine engine(AssetsDir());
      app::WireEngine(engine, {.dataDir = dataDir});
      engine.SetDebugKeys(o.debug);
      if (drive.replay) engine.SetScreenSize(drive.replay->screen.x, drive.replay->screen.y);
      engine.LoadSceneImmediate(drive.scene);
      app::PlaySession session = drive.Session(engine, o);
      session.Start();
      long long frames = o.frames;
      if (o.levels > 0 && !o.framesSet) frames = o.levels * kMostFramesPerLevel;
      if (drive.replay) frames = drive.replay->frames;
      app::HeadlessRunner::Summary summary = app::HeadlessRunner::Run(engine, frames, &session);
      code = drive.Finish(session, o, summary.frames);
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
