// Runs driven by a play session: the bot twice with one seed gives the same lines and end state,
// also at a casual skill, which keeps the years lost of each try by section; a recorded run
// replayed from the same starting data ends in the same state.
#include "app/play_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/player_behaviour.h"
#include "support/engine_fixture.h"

namespace {

struct Outcome {
  std::vector<std::string> lines;
  std::string summary;
  autoplay::Recording recording;
};

class PlaySessionTest : public testing_support::EngineFixture {
 protected:
  // One headless run from fresh stored data (`store`), as the program runs it.
  Outcome Play(platform::InMemoryStore& runStore, uint64_t seed, const std::string& scenePath,
               long long frames, app::PlaySession::Config config,
               autoplay::DifficultyTable* difficulty = nullptr) {
    platform::SettingsStore::SetCurrent(&runStore);
    platform::Random::Seed(seed);
    Outcome out;
    {
      platform::Engine runEngine(testing_support::AssetsDir());
      app::WireEngine(runEngine, {});
      if (config.replay) runEngine.SetScreenSize(config.replay->screen.x, config.replay->screen.y);
      const int index = testing_support::BuildIndexOf(runEngine, scenePath);
      EXPECT_GE(index, 0) << scenePath;
      runEngine.LoadSceneImmediate(index);
      app::PlaySession session(runEngine, config,
                               [&](const std::string& l) { out.lines.push_back(l); }, {});
      session.Start();
      const app::HeadlessRunner::Summary s = app::HeadlessRunner::Run(runEngine, frames, &session);
      out.summary = s.Line();
      out.recording = session.TakeRecording(seed, index, s.frames);
      if (difficulty) *difficulty = session.difficulty();
    }
    platform::SettingsStore::SetCurrent(&store);
    return out;
  }
};

// Frames enough for any of the first levels; the level bound ends the runs well before.
constexpr long long kLevelFrames = 20'000;

TEST_F(PlaySessionTest, TheBotTwiceWithOneSeedPlaysTheSameGame) {
  platform::InMemoryStore a, b;
  const app::PlaySession::Config bot{.autoplay = true, .levels = 2};
  const Outcome first = Play(a, 7, "scenes/boot.json", kLevelFrames, bot);
  const Outcome second = Play(b, 7, "scenes/boot.json", kLevelFrames, bot);
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.summary, second.summary);
  ASSERT_GE(first.lines.size(), 3u) << "the rule and a line per level";
  EXPECT_EQ(first.lines.back().rfind("level 2 (build index 2): ", 0), 0u) << first.lines.back();
}

TEST_F(PlaySessionTest, ACasualBotPlaysItsOwnGameAndKeepsTheDifficultyOfEachTry) {
  platform::InMemoryStore perfectData, casualData, againData;
  const app::PlaySession::Config perfect{.autoplay = true, .levels = 1, .seed = 3};
  app::PlaySession::Config casual = perfect;
  casual.botSkill = 0.0f;
  const Outcome best = Play(perfectData, 3, "scenes/boot.json", kLevelFrames, perfect);
  autoplay::DifficultyTable table;
  const Outcome first = Play(casualData, 3, "scenes/boot.json", kLevelFrames, casual, &table);
  const Outcome again = Play(againData, 3, "scenes/boot.json", kLevelFrames, casual);
  EXPECT_EQ(first.lines, again.lines) << "one seed, one skill, one game";
  EXPECT_NE(first.summary, best.summary) << "the casual bot steers otherwise";

  ASSERT_EQ(table.rows().size(), 1u);
  const autoplay::DifficultyTable::Row& row = table.rows().begin()->second;
  EXPECT_EQ(row.level, 1);
  EXPECT_EQ(row.tries(), 1);
  EXPECT_GT(row.yearsLost, 0.0) << "a first-time player runs into something";
  double bySection = 0;
  for (const auto& [name, years] : row.yearsBySection) {
    EXPECT_FALSE(name.empty());
    bySection += years;
  }
  EXPECT_NEAR(bySection, row.yearsLost, 1e-6) << "every year lost is put down somewhere";
}

TEST_F(PlaySessionTest, ASecondRunContinuesFromTheStoredLevel) {
  platform::InMemoryStore data;
  const app::PlaySession::Config oneLevel{.autoplay = true, .levels = 1};
  const Outcome first = Play(data, 1, "scenes/boot.json", kLevelFrames, oneLevel);
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines.back().rfind("level 1 (build index 1): won", 0), 0u) << first.lines.back();
  const Outcome second = Play(data, 1, "scenes/boot.json", kLevelFrames, oneLevel);
  ASSERT_FALSE(second.lines.empty());
  EXPECT_EQ(second.lines.back().rfind("level 2 (build index 2): ", 0), 0u) << second.lines.back();
}

TEST_F(PlaySessionTest, AReplayOfARecordedRunEndsInTheSameState) {
  platform::InMemoryStore a, b, c;
  // Both start with coins to spend, so the bot buys before its first tap.
  for (platform::InMemoryStore* data : {&a, &b, &c}) {
    platform::SettingsStore::SetCurrent(data);
    SaveLoadManager::SetCurrency("Coins", 100);
  }
  platform::SettingsStore::SetCurrent(&store);
  // Two levels: purchases, taps, drags, the end panels and the next-level control.
  const Outcome recorded =
      Play(a, 3, "scenes/boot.json", kLevelFrames, {.autoplay = true, .levels = 2, .record = true});
  ASSERT_FALSE(recorded.recording.input.events.empty()) << "the bot tapped and steered";
  auto has = [&](autoplay::BotAction::Kind kind) {
    for (const autoplay::BotAction& x : recorded.recording.actions) {
      if (x.kind == kind) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(autoplay::BotAction::Kind::LoadNextLevel));
  EXPECT_TRUE(has(autoplay::BotAction::Kind::UpgradeStat));
  // Through the file's text, as --record and --replay pass it.
  const autoplay::Recording file =
      autoplay::Recording::FromJson(recorded.recording.ToJson(), "run.json");
  const Outcome replayed = Play(b, file.seed, "scenes/boot.json", file.frames, {.replay = &file});
  EXPECT_EQ(replayed.summary, recorded.summary);
  // The same purchase and level lines; only the bot's rule line is missing.
  EXPECT_EQ(replayed.lines,
            std::vector<std::string>(recorded.lines.begin() + 1, recorded.lines.end()));
  EXPECT_FALSE(platform::Log::CapturedContains(platform::Log::Level::Warning, "replay:"));
  // From the progress the recorded run left behind, the replay warns that it will not match.
  Play(a, file.seed, "scenes/boot.json", 1, {.replay = &file});
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning,
                                              "replay: the stored progress is at level 3"));
  // Nobody playing: the same frames end elsewhere, so the hash tells the runs apart.
  const Outcome idle = Play(c, 3, "scenes/boot.json", file.frames, {});
  EXPECT_NE(idle.summary, recorded.summary);
}

// The F key's fail is no death, yet the level is lost: the report reads the level's ending.
TEST_F(PlaySessionTest, AFailThatIsNoDeathIsReportedLost) {
  platform::InMemoryStore data;
  platform::SettingsStore::SetCurrent(&data);
  platform::Random::Seed(2);
  std::vector<std::string> lines;
  {
    platform::Engine runEngine(testing_support::AssetsDir());
    app::WireEngine(runEngine, {});
    runEngine.SetDebugKeys(true);  // the F key, as with --debug
    runEngine.LoadSceneImmediate(testing_support::BuildIndexOf(runEngine, "scenes/boot.json"));
    app::PlaySession session(runEngine, {.autoplay = true, .levels = 1},
                             [&](const std::string& l) { lines.push_back(l); }, {});
    session.Start();
    long long runningFrames = 0;
    bool diedBeforeTheEnding = false;
    for (long long f = 0; f < kLevelFrames && !session.done(); ++f) {
      session.BeforeFrame(f);
      const LevelState* level = LevelState::GetInstance();
      if (level && level->levelStarted && ++runningFrames == 120) {
        platform::InputEvent key;
        key.type = platform::InputEventType::KeyDown;
        key.key = "F";
        session.TakeLiveInput(key);
        key.type = platform::InputEventType::KeyUp;
        session.TakeLiveInput(key);
      }
      runEngine.Frame(testing_support::kFrameSeconds);
      if (runningFrames == 120) {
        const PlayerBehaviour* player = PlayerBehaviour::instance.get();
        diedBeforeTheEnding = player && player->isDead;
        EXPECT_TRUE(level && level->levelFinished) << "the F key began the ending";
      }
      session.AfterFrame(f + 1);
    }
    EXPECT_TRUE(session.done());
    EXPECT_FALSE(diedBeforeTheEnding);
  }
  platform::SettingsStore::SetCurrent(&store);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("level 1 (build index 1): lost, ", 0), 0u) << lines.back();
}

// A window's frames are not all 1/60 s: the recording keeps each frame's time, and the headless
// replay runs the same times to the same state.
TEST_F(PlaySessionTest, UnevenFramesReplayWithTheirOwnTimes) {
  platform::InMemoryStore a, b;
  autoplay::Recording recorded;
  std::string recordedSummary;
  platform::SettingsStore::SetCurrent(&a);
  platform::Random::Seed(5);
  {
    platform::Engine runEngine(testing_support::AssetsDir());
    app::WireEngine(runEngine, {});
    runEngine.LoadSceneImmediate(testing_support::BuildIndexOf(runEngine, "scenes/boot.json"));
    app::PlaySession session(runEngine, {.autoplay = true, .record = true}, {}, {});
    session.Start();
    const long long frames = 1500;
    for (long long f = 0; f < frames; ++f) {
      session.BeforeFrame(f);
      runEngine.Frame(f % 3 == 0 ? 0.025f : 0.0125f);  // a paced window's stutter
      session.AfterFrame(f + 1);
    }
    recordedSummary = app::HeadlessRunner::Run(runEngine, 0).Line();
    recorded = session.TakeRecording(5, 0, frames);
  }
  platform::SettingsStore::SetCurrent(&store);
  ASSERT_EQ(recorded.frameSeconds.size(), 1500u);
  const autoplay::Recording file = autoplay::Recording::FromJson(recorded.ToJson(), "w.json");
  EXPECT_EQ(file.frameSeconds, recorded.frameSeconds);
  const Outcome replayed = Play(b, 5, "scenes/boot.json", file.frames, {.replay = &file});
  // The recorded engine's clock ran the same frames: compare the state part of the line.
  auto hash = [](const std::string& line) { return line.substr(line.find("hash=")); };
  EXPECT_EQ(hash(replayed.summary), hash(recordedSummary));
}

}  // namespace
