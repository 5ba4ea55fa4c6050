// Resolving and creating the user data directory; the environment is read only in Resolve so
// the precedence rules can be tested on plain values.
#include "platform/services/data_dir.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kAppFolder = "punchline";

// Returns an empty string for an unset variable, so unset and empty look the same to Choose.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::optional<std::filesystem::path> DataDir::Choose(const Sources& sources) {
  namespace fs = std::filesystem;
  // The two explicit settings are used exactly as given, without kAppFolder added, and may be
  // relative.
  if (!sources.commandLine.empty()) return fs::path(sources.commandLine);
  if (!sources.punchlineDataDir.empty()) return fs::path(sources.punchlineDataDir);
  // A relative value falls through to HOME: with XDG_DATA_HOME "data" and HOME "/home/u" the
  // result is /home/u/.local/share/punchline.
  if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute()) {
    return fs::path(sources.xdgDataHome) / kAppFolder;
  }
  if (!sources.home.empty()) return fs::path(sources.home) / ".local" / "share" / kAppFolder;
  return std::nullopt;
}

std::filesystem::path DataDir::Resolve(std::string_view commandLine) {
  // The values must follow the field order of Sources, as all four are strings and a swap would
  // still compile.
  const Sources sources{std::string(commandLine), Env("PUNCHLINE_DATA_DIR"), Env("XDG_DATA_HOME"),
                        Env("HOME")};
  const std::optional<std::filesystem::path> dir = Choose(sources);
  if (!dir) {
    throw std::runtime_error(
        "no data directory: give --data-dir or set PUNCHLINE_DATA_DIR (HOME is not set)");
  }
  Ensure(*dir);
  return *dir;
}

void DataDir::Ensure(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A directory that already exists is no error here, so repeated calls do no harm.
  fs::create_directories(dir, error);
  if (error) {
    throw std::runtime_error(
        fmt::format("cannot create the data directory '{}': {}", dir.string(), error.message()));
  }
  // Catches a path that still is not a directory; a failed status query also yields false and so
  // throws.
  if (!fs::is_directory(dir, error)) {
    throw std::runtime_error(
        fmt::format("the data directory '{}' exists but is not a directory", dir.string()));
  }
}

}  // namespace platform
