// Runs driven by a play session: the bot twice with one seed gives the same lines and end state;
// a recorded run replayed from the same starting data ends in the same state.
#include "app/play_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"
#include "platform/services/random.h"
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
               long long frames, app::PlaySession::Config config) {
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
    }
    platform::SettingsStore::SetCurrent(&store);
    return out;
  }
};

constexpr long long kFrames = 900;

TEST_F(PlaySessionTest, TheBotTwiceWithOneSeedPlaysTheSameGame) {
  platform::InMemoryStore a, b;
  const Outcome first = Play(a, 7, "scenes/run_test.json", kFrames, {.autoplay = true});
  const Outcome second = Play(b, 7, "scenes/run_test.json", kFrames, {.autoplay = true});
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.summary, second.summary);
}

TEST_F(PlaySessionTest, AReplayOfARecordedRunEndsInTheSameState) {
  platform::InMemoryStore a, b, c;
  const Outcome recorded =
      Play(a, 3, "scenes/run_test.json", kFrames, {.autoplay = true, .record = true});
  ASSERT_FALSE(recorded.recording.input.events.empty()) << "the bot tapped and steered";
  // Through the file's text, as --record and --replay pass it.
  const autoplay::Recording file =
      autoplay::Recording::FromJson(recorded.recording.ToJson(), "run.json");
  const Outcome replayed =
      Play(b, file.seed, "scenes/run_test.json", file.frames, {.replay = &file});
  EXPECT_EQ(replayed.summary, recorded.summary);
  // Nobody steering: the same level ends elsewhere, so the hash tells the runs apart.
  const Outcome idle = Play(c, 3, "scenes/run_test.json", kFrames, {});
  EXPECT_NE(idle.summary, recorded.summary);
}

}  // namespace
