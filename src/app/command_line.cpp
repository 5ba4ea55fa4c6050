// Parses the program's options with CLI11. Every number is checked as plain decimal text here,
// because CLI11 alone reads "0x10" as 16, "010" as 8 and clamps a seed too long for 64 bits.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

namespace app {
namespace {

// Longest part of a bad value echoed back, so the message stays one short line.
constexpr size_t kShownValueChars = 24;

// Quotes a value for an error message. Text of exactly 24 characters is shown whole; at 25 the
// first 24 are kept and "..." follows inside the quotes.
std::string Shown(const std::string& text) {
  if (text.size() <= kShownValueChars) return "\"" + text + "\"";
  return "\"" + text.substr(0, kShownValueChars) + "...\"";
}

// Accepts decimal digits only, from `lo` to `hi`, and hands CLI11 the digits without leading
// zeros (which it would read as octal).
CLI::Validator Decimal(uint64_t lo, uint64_t hi) {
  // An empty returned string means the value is accepted; any other string is the error message.
  // The lambda takes its text by non-const reference to rewrite it, so this validator has to be
  // attached with transform(), because check() discards changes.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const bool digitsOnly =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // from_chars reports a number too long for 64 bits as an error instead of clamping it:
        // 18446744073709551616 is refused, while 18446744073709551615 still fits.
        const auto parsed = std::from_chars(text.data(), end, value);
        if (!digitsOnly || parsed.ec != std::errc() || parsed.ptr != end || value < lo ||
            value > hi) {
          return Shown(text) + " is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
        }
        // Writing the number back drops leading zeros: "010" becomes "10" and "000" becomes "0",
        // so CLI11 has no octal prefix left to see.
        text = std::to_string(value);
        return {};
      },
      "UINT");
}

// A file the program may create: a name, in a folder that exists.
const CLI::Validator kNewFile(
    [](const std::string& text) -> std::string {
      if (text.empty()) return "needs a file name";
      const std::filesystem::path parent = std::filesystem::path(text).parent_path();
      std::error_code ec;
      // A bare name such as "out.png" has an empty parent and means the current folder, so there
      // is nothing to look up. With the error_code overload a failed lookup gives false instead of
      // throwing, and is reported as a missing folder.
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        return "the folder " + Shown(parent.string()) + " does not exist";
      }
      // Only a folder is refused here; a file that already exists passes.
      if (std::filesystem::is_directory(text, ec)) return Shown(text) + " is a folder";
      return {};
    },
    "FILE");

// A file that must be there to be read.
const CLI::Validator kExistingFile(
    [](const std::string& text) -> std::string {
      std::error_code ec;
      if (text.empty()) return "needs a file name";
      // Tested before exists(), which is also true for a folder and would let one through.
      if (std::filesystem::is_directory(text, ec)) return Shown(text) + " is a folder";
      if (!std::filesystem::exists(text, ec)) return "no file " + Shown(text);
      return {};
    },
    "FILE");

// Refuses only the empty string. Whether the folder exists is not checked, so a path that is not
// there yet is accepted.
const CLI::Validator kNotEmpty(
    [](const std::string& text) -> std::string {
      return text.empty() ? "needs a folder name (leave the option out for the default)"
                          : std::string();
    },
    "DIR");

}  // namespace

// Binds each option to a field of Options, lets CLI11 parse and apply the rules between pairs of
// options, then checks by hand the rules that depend on several options at once. Fields whose
// option is absent keep their defaults from Options.
CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  Result result;
  Options& o = result.options;
  CLI::App cli{"Punchline: a 3D runner where your fists do the work."};
  cli.add_flag("--headless", o.headless,
               "Run without a window or audio device on a fixed 60 Hz clock");
  // The returned pointer is kept because count() later tells whether the option was given, and
  // excludes() needs it too.
  CLI::Option* frames =
      cli.add_option("--frames", o.frames, "Stop after N frames (a window runs until closed)")
          ->transform(Decimal(1, 100'000'000));
  cli.add_option("--seed", o.seed, "Seed of the game's random source (same seed, same game)")
      ->transform(Decimal(0, std::numeric_limits<uint64_t>::max()));
  cli.add_option("--data-dir", o.dataDir,
                 "Folder for the settings store (default: the user's data folder)")
      ->check(kNotEmpty);
  // The upper limit is the largest int, since that is the type the value is stored in.
  cli.add_option("--scene", o.scene, "Build index of the scene to start in")
      ->transform(Decimal(0, static_cast<uint64_t>(std::numeric_limits<int>::max())));
  CLI::Option* shot =
      cli.add_option("--screenshot", o.screenshot,
                     "Draw the game (offscreen without a display), write frame --at-frame as a PNG "
                     "to FILE, then exit")
          ->check(kNewFile);
  cli.add_option("--at-frame", o.atFrame, "Frame (from 0) that --screenshot writes (default 0)")
      ->transform(Decimal(0, 100'000'000))
      ->needs(shot);
  // get_option() finds only options already added and throws for an unknown name, so this has to
  // come after --headless is declared.
  shot->excludes(cli.get_option("--headless"));
  CLI::Option* autoplay =
      cli.add_flag("--autoplay", o.autoplay,
                   "A bot plays: taps to start, steers for gates, spends coins between levels");
  CLI::Option* levels =
      cli.add_option("--levels", o.levels,
                     "End the run after N level endings, won or lost (a lost level is retried)")
          ->transform(Decimal(1, 1'000'000));
  CLI::Option* record =
      cli.add_option("--record", o.record,
                     "Write the run's input and the bot's actions to FILE, for --replay")
          ->check(kNewFile);
  CLI::Option* replay =
      cli.add_option("--replay", o.replay,
                     "Drive the run by a recording instead of the bot (its seed, scene, screen "
                     "and frame count; start from the data the recording started from)")
          ->check(kExistingFile);
  CLI::Option* skill =
      cli.add_option("--bot-skill", o.botSkill,
                     "How well the bot steers, from 0 (late, unsure, off its aim) to 1 (perfect, "
                     "the default); the run ends with its difficulty table")
          ->check(CLI::Range(0.0f, 1.0f))
          ->needs(autoplay);
  cli.add_option("--difficulty", o.difficulty,
                 "Write the run's difficulty table (per level: wins, losses, years lost by "
                 "section) to FILE as JSON, for --merge-difficulty")
      ->check(kNewFile)
      ->needs(autoplay);
  CLI::Option* until =
      cli.add_option("--until-level", o.untilLevel, "End the run once shown level N is won")
          ->transform(Decimal(1, 1'000'000))
          ->needs(autoplay);
  // The target is a vector, so the option takes several files, and each one is checked for
  // existence.
  CLI::Option* merge =
      cli.add_option("--merge-difficulty", o.mergeDifficulty,
                     "Print the difficulty table of several runs' --difficulty files, then exit")
          ->check(kExistingFile);
  merge->excludes(autoplay)->excludes(cli.get_option("--headless"));
  cli.add_flag("--debug", o.debug,
               "Debug keys: C completes and F fails the level, Space adds 100 coins, A drops a "
               "100-coin pickup");
  replay->excludes(autoplay)->excludes(record);
  // The recording supplies the seed, scene and frame count itself, so giving them again would
  // leave two sources for one value.
  replay->excludes(cli.get_option("--seed"))->excludes(cli.get_option("--scene"));
  replay->excludes(frames);
  CLI::Option* map =
      cli.add_option("--map", o.map,
                     "Draw the level of --scene seen from above into a PNG and exit (headless); "
                     "with --autoplay or --replay, over its first ending, with the runner's path "
                     "and where it lost years")
          ->check(kNewFile);
  map->excludes(shot);
  cli.add_option("--map-overlay", o.mapOverlay,
                 "With --map: mark every year loss and death that the --report-json lines of "
                 "FILE place on the level (the losses of many runs on one map)")
      ->check(kExistingFile)
      ->needs(map)
      ->excludes(autoplay)
      ->excludes(replay);
  cli.add_option("--report-json", o.reportJson,
                 "Write one JSON line per level ending to FILE: the figures of the level line, "
                 "where years were lost, and the stats, prices and cards as the next level opens")
      ->check(kNewFile);
  cli.add_flag("--quiet", o.quiet,
               "Keep only warnings and errors on stderr (the report on stdout is unchanged)");
  // The ValidationErrors thrown by hand below derive from ParseError, so they end in the same
  // handler as CLI11's own errors.
  try {
    cli.parse(argc, argv);
    // The value alone cannot show this: an explicit "--frames 600" equals the default.
    o.framesSet = frames->count() > 0;
    o.botSkillSet = skill->count() > 0;
    // NaN passes the Range check, because both of its comparisons with the limits are false.
    if (o.botSkillSet && !std::isfinite(o.botSkill)) {
      throw CLI::ValidationError("--bot-skill", "needs a number from 0 to 1");
    }
    // A level that is never won would keep a headless run going, hence the demand for a second
    // bound. This runs before --map switches headless on; a bot run under --map gets its own bound
    // just below.
    if (until->count() > 0 && o.headless && levels->count() == 0 && !o.framesSet) {
      throw CLI::ValidationError("--until-level", "needs --levels or --frames to bound the run");
    }
    if (!o.map.empty()) {
      // A map is drawn from the level's data, never in a window; a run under it ends with the
      // first level unless told otherwise.
      o.headless = true;
      // Zero can only mean that --levels was absent, as its smallest accepted value is 1. So
      // "--map m.png --autoplay" ends after one level, while adding "--levels 3" keeps 3.
      if ((o.autoplay || !o.replay.empty()) && o.levels == 0) o.levels = 1;
    }
    // Comes after the --map block so that it sees headless as set there: "--map m.png --levels 2"
    // without a bot or a replay is refused.
    if (levels->count() > 0 && o.headless && !o.autoplay && o.replay.empty()) {
      throw CLI::ValidationError("--levels",
                                 "a headless run needs --autoplay or --replay to end its levels");
    }
  } catch (const CLI::CallForHelp&) {
    // CallForHelp also derives from ParseError, so it must be caught first, or --help would exit
    // with code 2. The exit code stays at its default of 0.
    result.outcome = Outcome::Exit;
    result.message = cli.help();
  } catch (const CLI::ParseError& e) {
    result.outcome = Outcome::Exit;
    result.exitCode = 2;
    result.message = std::string(e.what()) + "\nRun with --help for the options.";
  }
  return result;
}

}  // namespace app
