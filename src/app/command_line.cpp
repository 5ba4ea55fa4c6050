#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <limits>

namespace app {

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  Result result;
  Options& o = result.options;
  CLI::App cli{"Punchline: a 3D runner where your fists do the work."};
  cli.add_flag("--headless", o.headless,
               "Run without a window or audio device on a fixed 60 Hz clock");
  cli.add_option("--frames", o.frames, "Stop a headless run after N frames")
      ->check(CLI::Range(1LL, 100'000'000LL));
  // The conversion to an unsigned number would take "-1" as the largest seed.
  const CLI::Validator wholeSeed(
      [](const std::string& text) {
        return text.find('-') == std::string::npos
                   ? std::string()
                   : "Value " + text + " is not a whole number from 0 to " +
                         std::to_string(std::numeric_limits<uint64_t>::max());
      },
      "UINT");
  cli.add_option("--seed", o.seed, "Seed of the game's random source (same seed, same game)")
      ->check(wholeSeed);
  cli.add_option("--data-dir", o.dataDir,
                 "Folder for the settings store (default: the user's data folder)");
  cli.add_option("--scene", o.scene, "Build index of the scene to start in")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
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
