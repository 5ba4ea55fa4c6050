// LevelMapCommand: `--map FILE.png`: the level seen from above, written as a PNG with the game's
// font for its texts; over a run, the first level that ended in it with the runner's path; or
// with the losses of many runs read from their reports.
#pragma once

#include <string>
#include <vector>

#include "levelmap/map_mark.h"
#include "levelmap/run_trace.h"

namespace app {

class LevelMapCommand {
 public:
  /// The map of the run's first traced level of build index `scene`, or of the level now loaded
  /// when none ended there; returns the line to print. Throws std::runtime_error when there is
  /// no level to draw or the file cannot be written.
  static std::string Write(const std::string& path, const levelmap::RunTrace& trace, int scene);

  /// The map of the level now loaded, with every year loss and death that the report lines of
  /// `reportFile` (as --report-json writes them) place on it: where many runs lose their years.
  /// Throws std::runtime_error naming the file and line of a line that is not such a record.
  static std::string WriteOverlay(const std::string& path, const levelmap::RunTrace& trace,
                                  const std::string& reportFile);
};

}  // namespace app
