// The command line: good values parse, bad ones give a message and exit code 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the argument parser through a helper that puts a program name in front of each list, as a
// real argv has it, so a test writes just the arguments it is about. The parser has to go by argc,
// as no null pointer follows the last entry. Each test then reads the result: accepted lines have
// the outcome Run and filled options, while refused lines and the help text have Exit with an exit
// code and a message. Some rules hold between flags, so a combination refused in the table of bad
// input often has an accepted counterpart in a later test.
app::CommandLine::Result Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "punchline");
  return app::CommandLine::Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
  auto r = Parse({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x",
                  "--scene", "3", "--quiet"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run);
  EXPECT_TRUE(r.options.quiet);
  // An empty list leaves quiet false, so the true above comes from the flag and not from a
  // default.
  EXPECT_FALSE(Parse({}).options.quiet);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.scene, 3);
}

TEST(CommandLineTest, RejectsBadInputWithExitCode2) {
  // The table below holds bare pointers, so this string needs a name and must outlive the loop
  // that parses it.
  const std::string longSeed(300, '9');
  // The flag the message must name comes first in each row, because the loop looks for args[0] in
  // it: a clash such as --levels with --headless is listed under --levels. The numeric limits are
  // tested one step outside: 2147483648 is one more than the largest 32-bit int,
  // 18446744073709551616 one more than the largest 64-bit seed.
  const std::vector<std::vector<const char*>> bad = {
      {"--frames", "ten"},
      {"--frames", "0"},
      {"--frames", "-5"},
      {"--frames", "0x10"},  // not read as 16
      {"--frames", "1e3"},
      {"--frames", "100000001"},
      {"--seed", "x"},
      {"--seed", "-1"},
      {"--seed", "99999999999999999999999"},  // not clamped to the largest seed
      {"--seed", "18446744073709551616"},
      {"--seed", "0x10"},
      {"--seed", "+5"},
      {"--seed", longSeed.c_str()},
      {"--data-dir", ""},  // not silently the user's data folder
      {"--scene", "-1"},
      {"--scene", "x"},
      {"--scene", "0x1"},
      {"--scene", "2147483648"},
      {"--wings"},
      {"--frames"},
      {"--at-frame", "3"},  // nothing to take a screenshot of
      {"--at-frame", "-1", "--screenshot", "a.png"},
      {"--at-frame", "x", "--screenshot", "a.png"},
      {"--screenshot", ""},
      {"--screenshot", "/no/such/folder/a.png"},
      {"--screenshot", "/"},                    // a folder, not a file
      {"--screenshot", "a.png", "--headless"},  // needs the GL renderer
      {"--levels", "0"},
      {"--levels", "many"},
      {"--levels", "3", "--headless"},  // nothing would ever end a level
      {"--record", "/no/such/folder/run.json"},
      {"--record", "/"},
      {"--replay", "/no/such/run.json"},
      {"--replay", "/"},
      {"--replay", "/dev/null", "--autoplay"},   // the recording drives the run, not the bot
      {"--replay", "/dev/null", "--seed", "4"},  // the recording's seed holds
      {"--replay", "/dev/null", "--record", "again.json"},
      {"--replay", "/dev/null", "--frames", "5"},  // the recording's frame count holds
      {"--replay", "/dev/null", "--scene", "2"},
      {"--bot-skill", "0.3"},  // no bot to be skilled
      {"--bot-skill", "1.5", "--autoplay"},
      {"--bot-skill", "-0.1", "--autoplay"},
      {"--bot-skill", "nan", "--autoplay"},
      {"--bot-skill", "half", "--autoplay"},
      {"--until-level", "0", "--autoplay"},
      {"--until-level", "10", "--autoplay", "--headless"},  // nothing bounds a run that loses
      {"--merge-difficulty", "/no/such/table.json"},
  };
  for (const auto& args : bad) {
    auto r = Parse(args);
    // EXPECT and not ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(r.outcome, app::CommandLine::Outcome::Exit) << args[0];
    EXPECT_EQ(r.exitCode, 2) << args[0];
    // A message for a person: it names the flag and reads in one short line.
    const std::string first = r.message.substr(0, r.message.find('\n'));
    // A message with no line break is checked whole, since find then gives npos and substr runs to
    // the end.
    EXPECT_NE(first.find(args[0]), std::string::npos) << first;
    // For the 300-digit seed this also means the first line cannot repeat the value in full.
    EXPECT_LT(first.size(), 100u) << first;
  }
}

TEST(CommandLineTest, ScreenshotsNameAFileAndAFrame) {
  auto r = Parse({"--screenshot", "shot.png", "--at-frame", "30"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  EXPECT_EQ(r.options.screenshot, "shot.png");
  EXPECT_EQ(r.options.atFrame, 30);
  // framesSet tells a frame count that was given from one that was left out, which the value of
  // frames alone could not.
  EXPECT_FALSE(r.options.framesSet) << "a window runs until it closes unless told";
  EXPECT_TRUE(Parse({"--frames", "5"}).options.framesSet);
}

TEST(CommandLineTest, NumbersAreReadAsPlainDecimal) {
  // Leading zeros are decimal too, not octal.
  auto r = Parse({"--frames", "0016", "--seed", "18446744073709551615", "--scene", "07"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  // Read as octal, 0016 would be 14. The seed is the largest 64-bit value and must come through
  // unchanged.
  EXPECT_EQ(r.options.frames, 16);
  EXPECT_EQ(r.options.seed, 18446744073709551615u);
  EXPECT_EQ(r.options.scene, 7);
}

TEST(CommandLineTest, ReadsThePlayOptions) {
  // --levels is accepted with --headless here because --autoplay supplies a player; the same pair
  // without one is refused above.
  auto r = Parse({"--headless", "--autoplay", "--levels", "9", "--record", "run.json"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.levels, 9);
  EXPECT_EQ(r.options.record, "run.json");
  EXPECT_FALSE(r.options.framesSet);
  EXPECT_FALSE(r.options.debug) << "a player's game has no debug keys";
  // A replay can also end levels without a window, so it stands in for the bot, and autoplay stays
  // false.
  r = Parse({"--headless", "--replay", "/dev/null", "--levels", "2"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  EXPECT_EQ(r.options.replay, "/dev/null");
  EXPECT_FALSE(r.options.autoplay);
  r = Parse({"--levels", "2"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << "a window's player ends levels by hand";
  r = Parse({"--debug"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  EXPECT_TRUE(r.options.debug);
}

TEST(CommandLineTest, ReadsTheDifficultyOptions) {
  // --levels 40 is what bounds this headless run: --until-level without such a bound is refused.
  auto r = Parse({"--headless", "--autoplay", "--bot-skill", "0.3", "--until-level", "10",
                  "--levels", "40", "--difficulty", "table.json"});
  ASSERT_EQ(r.outcome, app::CommandLine::Outcome::Run) << r.message;
  EXPECT_FLOAT_EQ(r.options.botSkill, 0.3f);
  EXPECT_TRUE(r.options.botSkillSet);
  EXPECT_EQ(r.options.untilLevel, 10);
  EXPECT_EQ(r.options.difficulty, "table.json");
  r = Parse({"--headless", "--autoplay"});
  EXPECT_FLOAT_EQ(r.options.botSkill, 1.0f) << "a perfect bot unless told";
  // The default skill is itself a valid value, so this flag is what shows that none was given.
  EXPECT_FALSE(r.options.botSkillSet);
}

TEST(CommandLineTest, HelpExitsWithZero) {
  auto r = Parse({"--help"});
  EXPECT_EQ(r.outcome, app::CommandLine::Outcome::Exit);
  // Help and bad input share the outcome Exit; the exit code tells them apart.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--headless"), std::string::npos);
}

}  // namespace
