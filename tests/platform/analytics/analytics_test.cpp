// Analytics: the recorder keeps each event; the JSON-lines file holds one well-formed line per
// event, written at the end of the frame, and a crash keeps every line already written.
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/analytics/json_lines_analytics_client.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace {

using platform::Analytics;
using platform::AnalyticsEvent;
using platform::JsonLinesAnalyticsClient;

// Reads the file as it is on disk now. A file that cannot be opened gives an empty list, just as
// an empty one does. Line ends are dropped, so an unfinished last line looks like a complete one
// here.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An engine writing analytics to `file`.
std::unique_ptr<platform::Engine> EngineWritingTo(const std::filesystem::path& file) {
  auto engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
  // The static Analytics calls take no engine, so this system has to be in place before a test
  // sends its first event.
  engine->AddSystem(std::make_unique<Analytics>(std::make_unique<JsonLinesAnalyticsClient>(file)));
  return engine;
}

class AnalyticsTest : public testing_support::EngineFixture {};

TEST_F(AnalyticsTest, TheRecorderKeepsEveryEventWithItsLevelAndTime) {
  // The cast is unchecked and relies on the fixture having set up Analytics with the recording
  // client.
  auto& client = static_cast<platform::RecordingAnalyticsClient&>(Analytics::Current()->client());
  // Taken before the first event, so no event may be older. Equal times are allowed because all
  // four can fall within one millisecond.
  const int64_t before = Analytics::NowMs();
  Analytics::LevelStarted(7);
  Analytics::LevelCompleted(7);
  Analytics::LevelFailed(8);
  Analytics::CustomEvent("rateUs", 3);
  ASSERT_EQ(client.events().size(), 4u);
  const std::vector<std::pair<std::string, int>> expected{
      {"level_started", 7}, {"level_completed", 7}, {"level_failed", 8}, {"rateUs", 3}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(client.events()[i].event, expected[i].first);
    EXPECT_EQ(client.events()[i].level, expected[i].second);
    EXPECT_GE(client.events()[i].timeMs, before);
  }
}

TEST(JsonLinesAnalyticsTest, OneWellFormedLinePerEventWrittenAtTheEndOfTheFrame) {
  testing_support::ScratchDir dir("analytics");
  const auto file = dir.path() / JsonLinesAnalyticsClient::kFileName;
  auto engine = EngineWritingTo(file);
  Analytics::LevelStarted(1);
  // The name holds quotes and a line break, which must be escaped. A raw line break would split
  // the event over two lines, giving four lines instead of three, and neither half would parse.
  Analytics::CustomEvent("say \"hi\"\n", -2);
  EXPECT_TRUE(Lines(file).empty()) << "nothing is written mid-frame";
  engine->Frame(testing_support::kFrameSeconds);
  Analytics::LevelFailed(1);
  engine->Frame(testing_support::kFrameSeconds);

  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  const std::vector<std::pair<std::string, int>> expected{
      {"level_started", 1}, {"say \"hi\"\n", -2}, {"level_failed", 1}};
  for (size_t i = 0; i < lines.size(); ++i) {
    // ordered_json keeps the keys in the order of the text, so begin() is the first key written.
    // The plain json type would sort them.
    const auto j = nlohmann::ordered_json::parse(lines[i]);
    ASSERT_EQ(j.size(), 3u) << lines[i];
    EXPECT_EQ(j.begin().key(), "event") << "event, level, time in that order";
    EXPECT_EQ(j["event"], expected[i].first);
    EXPECT_EQ(j["level"], expected[i].second);
    EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso)) << lines[i];
  }
  // A fixed time checks the conversion by itself: the last three digits, 789, are the milliseconds
  // and the rest are whole seconds in UTC.
  EXPECT_EQ(JsonLinesAnalyticsClient::IsoTime(1714566896789), "2024-05-01T12:34:56.789Z");

  // A new run appends.
  engine.reset();
  engine = EngineWritingTo(file);
  Analytics::LevelStarted(2);
  // No frame ran after the last event, so it is the engine's destruction that adds the fourth line
  // to the earlier three.
  engine.reset();  // flushed as the engine goes
  EXPECT_EQ(Lines(file).size(), 4u);
}

// The crash happens in a forked child, so the test process survives to read what the child left on
// disk.
TEST(JsonLinesAnalyticsTest, ACrashKeepsEveryLineAlreadyWritten) {
  testing_support::ScratchDir dir("analytics_crash");
  const auto file = dir.path() / JsonLinesAnalyticsClient::kFileName;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto engine = EngineWritingTo(file);
    // Two events per level over three finished frames make the six lines expected below.
    for (int level = 1; level <= 3; ++level) {
      Analytics::LevelStarted(level);
      Analytics::LevelCompleted(level);
      engine->Frame(testing_support::kFrameSeconds);
    }
    Analytics::LevelStarted(4);  // this frame never ends
    // abort ends the child without running destructors, so the flush that comes with an engine's
    // destruction cannot save the pending event. It also keeps the child from returning into the
    // test runner.
    std::abort();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Being killed by SIGABRT shows that the child got as far as the abort. An ordinary exit would
  // mean the file was not produced by a crash.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "the child crashed";

  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 6u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto j = nlohmann::json::parse(lines[i]);  // throws on a torn line
    // Integer division pairs the lines: 0 and 1 belong to level 1, 2 and 3 to level 2, 4 and 5 to
    // level 3.
    EXPECT_EQ(j["level"], static_cast<int>(i / 2) + 1);
  }
  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Lines() cannot show a missing line end, so the raw bytes are checked. back() needs a non-empty
  // string, which the six lines asserted above guarantee.
  EXPECT_EQ(all.back(), '\n') << "no partial line at the end";
}

TEST(JsonLinesAnalyticsTest, AnUnwritableFileIsReportedAndTheGameGoesOn) {
  platform::Log::SetConsoleEnabled(false);
  platform::Log::StartCapture();
  // Cleared before the client is made, so a warning found below comes from this client and not
  // from an earlier test.
  platform::Log::ClearCaptured();
  JsonLinesAnalyticsClient client("/nonexistent-dir/analytics.jsonl");
  EXPECT_FALSE(client.isOpen());
  // Sending and flushing with no open file must simply return; an exception or a crash here would
  // fail the test.
  client.Send(AnalyticsEvent{"level_started", 1, 0});
  client.Flush();
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning, "analytics.jsonl"));
}

}  // namespace
