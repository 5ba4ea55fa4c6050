// Where the game keeps its files (settings store, analytics): the user's data directory.
// Resolved once at start-up by the app from --data-dir, the environment and the XDG rules, and
// created when missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DataDir {
 public:
  /// What the choice is made from; an empty value counts as unset.
  struct Sources {
    std::string commandLine;       // --data-dir
    std::string punchlineDataDir;  // PUNCHLINE_DATA_DIR
    std::string xdgDataHome;       // XDG_DATA_HOME (ignored unless absolute, as XDG says)
    std::string home;              // HOME
  };

  /// The directory the sources name, in order of precedence (command line, PUNCHLINE_DATA_DIR,
  /// $XDG_DATA_HOME/punchline, ~/.local/share/punchline); nullopt when none gives one.
  static std::optional<std::filesystem::path> Choose(const Sources& sources);
  /// Chooses from `commandLine` and the process environment, creates the directory and returns
  /// it. Throws std::runtime_error naming the directory and the cause when it cannot be made.
  static std::filesystem::path Resolve(std::string_view commandLine);
  /// Creates `dir` (and its parents) if needed; throws std::runtime_error when it is not a
  /// usable directory afterwards.
  static void Ensure(const std::filesystem::path& dir);
};

}  // namespace platform
