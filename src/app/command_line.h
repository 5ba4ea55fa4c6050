// The program's command line: what a run should do. Parsing never exits the process itself;
// main() turns a parse failure into a message and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  long long frames = 600;  // headless runs stop after this many frames
  uint64_t seed = 1;
  std::string dataDir;     // empty: PUNCHLINE_DATA_DIR or the user's data directory
  int scene = 0;           // build index of the first scene
  bool framesSet = false;  // --frames was given (a window otherwise runs until it closes)
  std::string screenshot;  // PNG written of frame atFrame, then the run ends ("" for none)
  long long atFrame = 0;   // frame (from 0) the screenshot shows
  bool autoplay = false;   // the bot plays
  int levels = 0;          // the run ends after this many level endings (0: no bound)
  std::string record;      // file the run's input and bot actions are written to ("" for none)
  std::string replay;      // recording that drives the run instead of the bot ("" for none)
  bool quiet = false;      // stderr keeps only warnings and errors (no log lines, no progress)
  bool debug = false;      // the debug keys answer (C completes, F fails, Space and A add coins)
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
