// The console log: warnings, errors and plain lines, through spdlog. Tests read what was logged
// through a capture sink.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Entry {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  /// Starts keeping every line in memory (for tests); Captured() returns them in order.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<Entry>& Captured();
  static void ClearCaptured();
  /// True when a captured line of `level` contains `text`.
  static bool CapturedContains(Level level, std::string_view text);
  /// Silences the console (tests and benchmarks); capture still works.
  static void SetConsoleEnabled(bool on);
  /// Lines below `least` no longer reach the console (the program's --quiet keeps warnings and
  /// errors); capture still gets every line.
  static void SetConsoleLevel(Level least);
};

}  // namespace platform
