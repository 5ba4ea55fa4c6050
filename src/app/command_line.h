// The program's command line: what a run should do. Parsing never exits the process itself;
// main() turns a parse failure into a message and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long long frames = 600;  // headless runs stop after this many frames
  uint64_t seed = 1;
  std::string dataDir;       // empty: PUNCHLINE_DATA_DIR or the user's data directory
  int scene = 0;             // build index of the first scene
  bool framesSet = false;    // --frames was given (a window otherwise runs until it closes)
  std::string screenshot;    // PNG written of frame atFrame, then the run ends ("" for none)
  long long atFrame = 0;     // frame (from 0) the screenshot shows
  bool autoplay = false;     // the bot plays
  int levels = 0;            // the run ends after this many level endings (0: no bound)
  std::string record;        // file the run's input and bot actions are written to ("" for none)
  std::string replay;        // recording that drives the run instead of the bot ("" for none)
  bool quiet = false;        // stderr keeps only warnings and errors (no log lines, no progress)
  bool debug = false;        // the debug keys answer (C completes, F fails, Space and A add coins)
  float botSkill = 1.0f;     // how well the bot steers, 0 to 1
  bool botSkillSet = false;  // --bot-skill was given: the run prints its difficulty table
  std::string difficulty;    // file the run's difficulty table is written to as JSON
  int untilLevel = 0;        // the run ends once this shown level is won (0: no such end)
  std::vector<std::string> mergeDifficulty;  // tables to merge and print instead of a run
  std::string map;         // PNG of the level seen from above, with the run's path ("" for none)
  std::string reportJson;  // file of one JSON line per level ending ("" for none)
  std::string mapOverlay;  // report lines whose losses and deaths the map shows ("" for none)
};

class CommandLine {
 public:
  enum class Outcome { Run, Exit };
  struct Result {
    Outcome outcome = Outcome::Run;
    int exitCode = 0;     // for Exit: 0 after --help, 2 after a bad argument
    std::string message;  // help text or the error, for the caller to print
    Options options;
  };

  static Result Parse(int argc, const char* const* argv);
};

}  // namespace app
