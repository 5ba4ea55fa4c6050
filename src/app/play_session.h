// PlaySession: what drives a run besides the player's own hands, frame by frame: the autoplay
// bot or a recording being replayed, the level watcher that prints one line per level ending and
// a progress line, the level bound, and the recording of the run. The headless and the desktop
// loops call it before and after every frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "autoplay/difficulty_ledger.h"
#include "autoplay/level_watcher.h"
#include "autoplay/recording.h"
#include "levelmap/run_trace.h"
#include "platform/input/input_event.h"

namespace platform {
class Engine;
}

namespace app {

class PlaySession {
 public:
  using Print = std::function<void(const std::string&)>;

  struct Config {
    bool autoplay = false;
    int levels = 0;  // level endings that end the run; 0: no bound
    bool record = false;
    const autoplay::Recording* replay = nullptr;  // outlives the session
    float botSkill = 1.0f;                        // the bot's, 0 to 1
    uint64_t seed = 1;                            // seeds the bot's own draws
    int untilLevel = 0;      // a win of this shown level ends the run; 0: no such end
    bool scripted = false;   // live input is ignored (a screenshot); a replay always is
    bool trace = false;      // follow the runner's path and year losses (a map or a report)
    Print report = nullptr;  // gets one JSON line per level ending, if set (implies trace)
  };

  /// `out` gets the report lines (rule, purchases, level endings); `progress` the progress text.
  PlaySession(platform::Engine& engine, Config config, Print out, Print progress);

  /// A live event from the window, for the engine's input. A scripted run (a replay, a
  /// screenshot) takes only the window's close: its input is its script's.
  void TakeLiveInput(const platform::InputEvent& event);
  /// Call once the first scene is loaded, before the first frame.
  void Start();
  /// Before frame `frame` (from 0).
  void BeforeFrame(long long frame);
  /// After a frame; `framesDone` counts the frames run so far.
  void AfterFrame(long long framesDone);
  /// The real seconds frame `frame` should last: a replay's recorded time (the headless 1/60 s
  /// for a recording made on even frames), else `fallback`.
  float FrameSeconds(long long frame, float fallback) const;
  /// The level bound is reached.
  bool done() const;
  int levelsEnded() const { return static_cast<int>(watcher_.endings().size()); }
  /// The runner's trace, in trace runs; nullptr otherwise.
  const levelmap::RunTrace* trace() const { return trace_.get(); }
  /// Every try of a level the bot played so far (bot runs only).
  const autoplay::DifficultyTable& difficulty() const { return ledger_.table(); }

  /// What drove the run so far, as a recording of `frames` frames (recording runs only).
  autoplay::Recording TakeRecording(uint64_t seed, int scene, long long frames);

 private:
  platform::Engine& engine_;
  Config config_;
  Print out_;
  Print progress_;
  autoplay::LevelWatcher watcher_;
  autoplay::DifficultyLedger ledger_;
  std::unique_ptr<autoplay::AutoplayBot> bot_;
  std::unique_ptr<levelmap::RunTrace> trace_;
  std::vector<autoplay::BotAction> actions_;  // applied, in order
  size_t nextReplayed_ = 0;
  size_t printed_ = 0;   // endings already printed
  size_t reported_ = 0;  // actions already in a report line
  glm::ivec2 startScreen_{0, 0};
  autoplay::Recording::Start start_;
  std::vector<float> seconds_;  // each frame's, while recording
};

}  // namespace app
