// punchline: parses the command line, wires the engine to its backends and runs the game: in a
// window when a display is there (or offscreen for a screenshot), headless otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/desktop_loop.h"
#include "app/engine_wiring.h"
#include "app/frame_pacer.h"
#include "app/headless_runner.h"
#include "app/level_map_command.h"
#include "app/play_session.h"
#include "autoplay/difficulty_table.h"
#include "autoplay/recording.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/gl/screenshot.h"
#include "platform/input/input_system.h"
#include "platform/null/in_memory_store.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/data_dir.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store/retrying_store.h"

namespace {

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("PUNCHLINE_ASSETS_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(PUNCHLINE_ASSETS_DIR);
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Frames a level may take before a bounded run is called stuck (ten minutes of game).
constexpr long long kMostFramesPerLevel = 60LL * 60 * 10;
// Frames before a map of a level alone is drawn: the boot scene's load and the level's first.
constexpr long long kMapFrames = 5;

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

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// Several runs' difficulty tables (their --difficulty files) as one.
int MergeDifficulty(const std::vector<std::string>& files) {
  autoplay::DifficultyTable all;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    autoplay::DifficultyTable one;
    std::string error;
    if (!in.good() && !in.eof()) error = "cannot be read";
    if (error.empty() && !autoplay::DifficultyTable::FromJson(text, one, error)) {
      std::fprintf(stderr, "punchline: %s: %s\n", file.c_str(), error.c_str());
      return 2;
    }
    all.Merge(one);
  }
  std::printf("difficulty, %zu runs:\n%s", files.size(), all.Text().c_str());
  return 0;
}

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
  std::ofstream report;  // --report-json, open while the run goes

  app::PlaySession::Config Config(const app::Options& o) {
    app::PlaySession::Config c{.autoplay = o.autoplay,
                               .levels = o.levels,
                               .record = !o.record.empty(),
                               .replay = replay ? &*replay : nullptr,
                               .botSkill = o.botSkill,
                               .seed = seed,
                               .untilLevel = o.untilLevel,
                               .scripted = !o.screenshot.empty(),
                               .trace = !o.map.empty()};
    if (!o.reportJson.empty()) {
      report.open(o.reportJson, std::ios::out | std::ios::trunc);
      if (!report) throw std::runtime_error(o.reportJson + ": cannot be written");
      c.report = [this](const std::string& line) { report << line << '\n' << std::flush; };
    }
    return c;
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
    if (o.botSkillSet) {
      std::printf("difficulty, bot skill %g, seed %llu:\n%s", static_cast<double>(o.botSkill),
                  static_cast<unsigned long long>(seed), session.difficulty().Text().c_str());
    }
    if (!o.difficulty.empty() && !WriteText(o.difficulty, session.difficulty().ToJson())) {
      std::fprintf(stderr, "punchline: could not write %s\n", o.difficulty.c_str());
      return 1;
    }
    if (o.untilLevel > 0) {
      const auto& rows = session.difficulty().rows();
      const auto row = rows.find(o.untilLevel);
      if (row == rows.end() || row->second.wins == 0) {
        std::fprintf(stderr, "punchline: level %d was not won in %lld frames\n", o.untilLevel,
                     frames);
        return o.framesSet ? 0 : 1;
      }
      return 0;
    }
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
  if (!o.mergeDifficulty.empty()) return MergeDifficulty(o.mergeDifficulty);

  std::filesystem::path dataDir;
  try {
    dataDir = platform::DataDir::Resolve(o.dataDir);
  } catch (const std::exception& e) {
    // A folder the user named that cannot be used is a bad argument like any other.
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return o.dataDir.empty() ? 1 : 2;
  }

  std::optional<platform::SqliteStore> file;
  try {
    // A map is a designer's look at a level: it plays from fresh progress, in memory, and opens
    // the level asked for, whatever the data folder holds.
    if (o.map.empty()) file.emplace(dataDir / platform::SqliteStore::kFileName);
  } catch (const std::exception& e) {
    // A damaged, foreign or locked store is bad data: the file is left as it was.
    std::fprintf(stderr, "punchline: %s\n", e.what());
    return 2;
  }
  try {
    platform::InMemoryStore scratch;
    if (!file && o.scene > 0) scratch.SetInt("lastPlayedLevel", o.scene);
    // A write the disk refuses is kept and written later; play goes on.
    platform::RetryingStore store(file ? static_cast<platform::SettingsStore&>(*file) : scratch);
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
      // A map of the level alone needs its first frame, which writes the gates' texts.
      if (!o.map.empty() && o.levels == 0 && !o.framesSet) frames = kMapFrames;
      if (drive.replay) frames = drive.replay->frames;
      app::HeadlessRunner::Summary summary = app::HeadlessRunner::Run(engine, frames, &session);
      code = drive.Finish(session, o, summary.frames);
      std::printf("%s\n", summary.Line().c_str());
      if (summary.loadFailed) {
        std::fprintf(stderr, "punchline: %s\n", engine.loadFailure().c_str());
        code = 2;  // bad data, not a stuck level
      }
      if (!o.mapOverlay.empty()) {
        PrintLine(app::LevelMapCommand::WriteOverlay(o.map, *session.trace(), o.mapOverlay));
      } else if (!o.map.empty()) {
        PrintLine(app::LevelMapCommand::Write(o.map, *session.trace(), drive.scene));
      }
    }
    // The last kept writes, if the disk has room again.
    if (!store.Retry()) {
      std::fprintf(stderr, "punchline: %zu stored values of this session could not be saved\n",
                   store.waitingCount());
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
