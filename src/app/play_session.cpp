/*
 * Ties a run's script to its results: the constructor settles who acts, and Start notes the
 * opening screen and stored progress and sets the input system recording or replaying. BeforeFrame
 * then applies the actions due, and AfterFrame observes the outcome and reports new level endings.
 * Actions from the bot and from a replay land in the same list, which the report lines and
 * TakeRecording both read.
 */
#include "app/play_session.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/headless_runner.h"
#include "app/run_report.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/log.h"
#include "progression/stored_state/save_load_manager.h"

namespace app {
namespace {

autoplay::Recording::Start StoredStart() {
  return {SaveLoadManager::GetLastPlayedLevel(), SaveLoadManager::GetFakeLevel(),
          SaveLoadManager::GetCurrency("Coins")};
}

// XORing with a nonzero constant always gives the bot a seed other than the run's, yet the same
// run seed still yields the same bot seed.
constexpr uint64_t kBotSeedSalt = 0x9e3779b97f4a7c15ULL;

std::string Describe(const autoplay::Recording::Start& s) {
  return fmt::format("level {} (shown {}) with {} coins", s.level, s.shownLevel, s.coins);
}

}  // namespace

PlaySession::PlaySession(platform::Engine& engine, Config config, Print out, Print progress)
    : engine_(engine),
      config_(std::move(config)),
      out_(std::move(out)),
      progress_(std::move(progress)) {
  // A replay wins over autoplay: with both set no bot is built, so actions come from the recording
  // alone.
  if (config_.autoplay && !config_.replay) {
    // The bot's own draws are kept apart from the game's, so its skill leaves the game's alone.
    bot_ = std::make_unique<autoplay::AutoplayBot>(
        out_, autoplay::BotSkill(config_.botSkill, config_.seed ^ kBotSeedSalt));
  }
  // A report needs the trace too, since AfterFrame dereferences it whenever a report callback is
  // set.
  if (config_.trace || config_.report) trace_ = std::make_unique<levelmap::RunTrace>();
}

// Screen size and progress are taken here because play changes the stored values, and
// TakeRecording must give those the run began with.
void PlaySession::Start() {
  startScreen_ = {engine_.screenWidth(), engine_.screenHeight()};
  start_ = StoredStart();
  // A mismatch only warns and the replay goes on; a recording that holds no start is not compared.
  if (config_.replay && config_.replay->start && *config_.replay->start != start_) {
    platform::Log::Warning("replay: the stored progress is at " + Describe(start_) +
                           ", the recording started at " + Describe(*config_.replay->start) +
                           "; the run will not match it");
  }
  platform::InputSystem* input = engine_.GetSystem<platform::InputSystem>();
  if (!input) return;
  if (config_.record) input->StartRecording();
  if (config_.replay) input->Play(config_.replay->input);
}

void PlaySession::TakeLiveInput(const platform::InputEvent& event) {
  const bool scripted = config_.scripted || config_.replay;
  if (scripted && event.type != platform::InputEventType::Quit) return;
  if (auto* input = engine_.GetSystem<platform::InputSystem>()) input->Push(event);
}

void PlaySession::BeforeFrame(long long frame) {
  if (config_.replay) {
    const std::vector<autoplay::BotAction>& due = config_.replay->actions;
    // Relies on actions sorted by frame, as a later one holds back those behind it. With actions
    // at frames 3, 3 and 7, the call for frame 3 applies two and leaves the index at 2.
    for (; nextReplayed_ < due.size() && due[nextReplayed_].frame <= frame; ++nextReplayed_) {
      const autoplay::BotAction& a = due[nextReplayed_];
      const std::string line = a.Apply();
      actions_.push_back(a);
      if (out_ && !line.empty()) out_(line);
    }
  } else if (bot_) {
    bot_->Tick(engine_, watcher_, frame, actions_);
  }
}

void PlaySession::AfterFrame(long long framesDone) {
  if (config_.record) seconds_.push_back(engine_.clock().unscaledDeltaTime());
  // The watcher goes first: the ledger and the loop over endings below read what it has just seen.
  watcher_.Observe(engine_, framesDone);
  if (bot_) ledger_.Observe(engine_, watcher_);
  if (trace_) trace_->Observe(engine_);
  const auto& endings = watcher_.endings();
  for (; printed_ < endings.size(); ++printed_) {
    if (out_) out_(endings[printed_].Line());
    if (config_.report) {
      // Both follow the same level comings and goings, so the i-th trace is the i-th ending's.
      const auto& traced = trace_->levels();
      const levelmap::RunTrace::Level* level =
          printed_ < traced.size() ? &traced[printed_] : nullptr;
      // Only the actions since the previous report line: with 2 reported and 5 applied, this takes
      // indices 2 to 4. A second ending in the same frame gets an empty list.
      const std::vector<autoplay::BotAction> bought(actions_.begin() + static_cast<long>(reported_),
                                                    actions_.end());
      reported_ = actions_.size();
      config_.report(
          RunReport::Level(endings[printed_], level, bought, RunReport::Progression()).dump());
    }
    if (progress_) {
      progress_(config_.levels > 0
                    ? fmt::format("progress: level {} of {}, {} frames", printed_ + 1,
                                  config_.levels, framesDone)
                    : fmt::format("progress: level {}, {} frames", printed_ + 1, framesDone));
    }
  }
}

float PlaySession::FrameSeconds(long long frame, float fallback) const {
  if (!config_.replay || frame < 0) return fallback;
  // A recording without times ran on even frames (only uneven ones are kept).
  const std::vector<float>& times = config_.replay->frameSeconds;
  // Frames past the recorded times fall back to the even step: with three times, frame 2 uses the
  // last and frame 3 gets 1/60 s.
  return frame < static_cast<long long>(times.size()) ? times[frame]
                                                      : HeadlessRunner::kFrameSeconds;
}

bool PlaySession::done() const {
  if (config_.levels > 0 && levelsEnded() >= config_.levels) return true;
  if (config_.untilLevel <= 0) return false;
  const auto& rows = ledger_.table().rows();
  const auto row = rows.find(config_.untilLevel);
  // A level that was tried but not yet won has a row with zero wins, so finding the row is not
  // enough.
  return row != rows.end() && row->second.wins > 0;
}

autoplay::Recording PlaySession::TakeRecording(uint64_t seed, int scene, long long frames) {
  autoplay::Recording r;
  r.seed = seed;
  r.scene = scene;
  r.frames = frames;
  r.screen = startScreen_;
  r.actions = actions_;
  r.start = start_;
  // Only a run with uneven frames (a window's) needs its times to replay.
  const bool even = std::all_of(seconds_.begin(), seconds_.end(),
                                [](float t) { return t == HeadlessRunner::kFrameSeconds; });
  // The comparison is exact, so a single differing frame keeps the whole list.
  if (!even) r.frameSeconds = seconds_;
  // Makes the list one entry per frame: 98 times for 100 frames gain two even steps, and a longer
  // list is cut.
  if (!r.frameSeconds.empty()) r.frameSeconds.resize(frames, HeadlessRunner::kFrameSeconds);
  if (platform::InputSystem* input = engine_.GetSystem<platform::InputSystem>()) {
    if (input->recording()) r.input = input->StopRecording();
  }
  return r;
}

}  // namespace app
