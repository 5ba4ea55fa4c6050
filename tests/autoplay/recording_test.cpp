// Recordings: what is written reads back the same; a bad file is refused with the place in it.
#include "autoplay/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/load_error.h"

namespace {

using autoplay::BotAction;
using autoplay::Recording;

TEST(RecordingTest, ReadsBackWhatItWrites) {
  Recording r;
  // The largest 64-bit unsigned value. Read through a double it would round up to 2^64, so it
  // survives only if the seed stays an integer all the way.
  r.seed = 18446744073709551615ull;
  r.scene = 3;
  r.frames = 500;
  r.screen = {720, 1280};
  // 0.1f has no exact binary form, so the text must carry enough digits to give back the same
  // float.
  r.input.Down(16, {360.5f, 640}).Up(17, {360.5f, 640}).Move(40, {0.1f, 512.25f});
  // Each entry is kind, argument, frame. Two actions may share frame 15, and 499 is the last frame
  // a 500-frame recording allows.
  r.actions = {{BotAction::Kind::UpgradeStat, 2, 15},
               {BotAction::Kind::BuyPack, 0, 15},
               {BotAction::Kind::HideLevelEndStats, 0, 300},
               {BotAction::Kind::LoadNextLevel, 0, 390},
               {BotAction::Kind::RestartLevel, 0, 499}};
  // The start and the frame times are still unset here, and must read back as unset; the second
  // round trip covers them filled in.
  EXPECT_EQ(Recording::FromJson(r.ToJson(), "r.json"), r);
  r.start = Recording::Start{6, 12, -3};
  // The list needs one entry per frame, so its length has to match r.frames.
  r.frameSeconds.assign(500, 1.0f / 60.0f);
  // Two odd values among equal ones show up a list that is shifted or flattened to a single time.
  r.frameSeconds[7] = 0.1f;
  r.frameSeconds[8] = 1.0f / 3.0f;
  EXPECT_EQ(Recording::FromJson(r.ToJson(), "r.json"), r);
}

TEST(RecordingTest, RefusesBadFilesNamingThePlace) {
  // Has no braces, so that each case can add its own sections. With 10 frames counted from 0, an
  // action at frame 10 is already out of range.
  const std::string good = R"("seed": 1, "scene": 0, "frames": 10, "screen": [1080, 1920])";
  struct Case {
    std::string text;
    // The path the message must contain, with list positions counted from 0: frames 5 then 4 blame
    // the second action, /actions/1/frame. A missing key is named by the path it would have had.
    // Empty when the document as a whole is refused.
    std::string pointer;
  };
  const std::vector<Case> cases = {
      {"not json", ""},
      {"[1, 2]", ""},
      {R"({"scene": 0, "frames": 10, "screen": [1, 1], "actions": [], "events": []})", "/seed"},
      {R"({"seed": -1, "scene": 0, "frames": 10, "screen": [1, 1], "actions": [], "events": []})",
       "/seed"},
      {R"({"seed": 1, "scene": 0, "frames": 0, "screen": [1, 1], "actions": [], "events": []})",
       "/frames"},
      {R"({"seed": 1, "scene": "a", "frames": 5, "screen": [1, 1], "actions": [], "events": []})",
       "/scene"},
      {R"({"seed": 1, "scene": 0, "frames": 5, "screen": [0, 1], "actions": [], "events": []})",
       "/screen"},
      {"{" + good + R"(, "events": []})", "/actions"},
      {"{" + good + R"(, "actions": [{"frame": 1, "action": "Fly"}], "events": []})",
       "/actions/0/action"},
      {"{" + good + R"(, "actions": [{"frame": 10, "action": "BuyPack"}], "events": []})",
       "/actions/0/frame"},
      {"{" + good +
           R"(, "actions": [{"frame": 5, "action": "BuyPack"}, {"frame": 4, "action": "BuyPack"}], "events": []})",
       "/actions/1/frame"},
      {"{" + good +
           R"(, "actions": [{"frame": 1, "action": "UpgradeStat", "arg": -2}], "events": []})",
       "/actions/0/arg"},
      {"{" + good + R"(, "actions": []})", "/events"},
      {"{" + good + R"(, "start": {"level": 1, "shownLevel": 1}, "actions": [], "events": []})",
       "/start/coins"},
      {"{" + good + R"(, "start": 3, "actions": [], "events": []})", "/start"},
      {"{" + good + R"(, "frameSeconds": [0.1, 0.1], "actions": [], "events": []})",
       "/frameSeconds"},
      {"{" + good +
           R"(, "frameSeconds": [0.1, 0.1, 0.1, -1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1], "actions": [], "events": []})",
       "/frameSeconds/3"},
      {"{" + good + R"(, "actions": [], "events": [{"frame": 1, "type": "Jump"}]})",
       "/events/0/type"},
  };
  for (const Case& c : cases) {
    try {
      Recording::FromJson(c.text, "bad.json");
      // Reached only if the bad text was accepted. It records the failure and lets the other cases
      // run, while an exception of another type would leave the loop and fail the test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const platform::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      if (!c.pointer.empty()) {
        EXPECT_NE(what.find(c.pointer), std::string::npos) << what;
      }
    }
  }
}

// An unreadable path raises the same error type as bad content, so callers can handle both with
// one catch.
TEST(RecordingTest, AMissingFileIsALoadError) {
  EXPECT_THROW(Recording::Load("/no/such/recording.json"), platform::LoadError);
}

}  // namespace
