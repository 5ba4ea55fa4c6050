// LookBook: draws every screen and moment a player meets into PNGs, through the GL renderer in
// a window of its own (offscreen without a display) on the fixed 1/60 s clock: each moment opens
// its level on a fresh store with seed 1, is reached by taps, the bot or the level's own
// operations, and is drawn once. Same build, same pictures.
#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "autoplay/level_watcher.h"
#include "platform/null/in_memory_store.h"

namespace platform {
class Engine;
class SceneObject;
class SdlWindow;
}  // namespace platform

namespace app {

class LookBook {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  struct Moment {
    std::string name;                      // file name without the extension
    std::function<bool(LookBook&)> reach;  // false: the moment did not come
    bool readme = false;                   // one of the four pictures the README shows
  };

  /// Writes into `out`; with `docs` set, the README's pictures at half size there too.
  LookBook(std::filesystem::path assets, std::filesystem::path out, std::filesystem::path docs);
  ~LookBook();

  /// The moments, in the order a player meets them.
  static std::vector<Moment> Moments();
  /// Draws each moment whose name contains `filter` (all for an empty one); the files written.
  /// A moment that does not come is reported on stderr and skipped.
  std::vector<std::filesystem::path> Shoot(const std::string& filter);
  /// The moments whose picture caught a window still popping in (written all the same).
  const std::vector<std::string>& faults() const { return faults_; }

  // What a moment is reached with.
  /// Opens the game level `level` (1 to 10) as the stored and shown one on a fresh store.
  bool Open(int level);
  /// Runs `frames` frames of 1/60 s; the bot plays when it was asked for.
  void Run(int frames);
  void Wait(double seconds) { Run(static_cast<int>(std::lround(seconds * 60.0))); }
  /// Runs frames until `done` holds, at most `seconds` of game; whether it came.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  /// Presses and releases the pointer over the interface element at `path` under the level
  /// interface; false when it is not on screen.
  bool Tap(const std::string& path);
  platform::SceneObject* Find(const std::string& path);
  void UseBot() { bot_ = std::make_unique<autoplay::AutoplayBot>(nullptr); }
  platform::Engine& engine() { return *engine_; }
  /// The runner's distance along the track.
  static float RunnerZ();

 private:
  void Reset();

  std::filesystem::path assets_, out_, docs_;
  platform::InMemoryStore store_;
  std::unique_ptr<platform::SdlWindow> window_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<autoplay::AutoplayBot> bot_;
  autoplay::LevelWatcher watcher_;
  std::vector<autoplay::BotAction> actions_;
  long long frame_ = 0;
  std::vector<std::string> faults_;
};

}  // namespace app
