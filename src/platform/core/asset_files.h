// Reading authored files: a path named in data resolves inside its assets folder only (no "..",
// no absolute paths, no symbolic link leading out), and a file that does not parse is a LoadError
// with its line and column. Used by the scene loader and the data assets.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

class AssetFiles {
 public:
  /// `root`/`relative` when it stays inside `root`; else a LoadError at `file`/`pointer` (the
  /// place in data that named the path).
  static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view relative,
                                       const std::string& file, const std::string& pointer);
  /// The parsed JSON of a file; `label` (e.g. "scenes/level1.json") names it in errors.
  static nlohmann::json ReadJson(const std::filesystem::path& path, const std::string& label);
  static nlohmann::json ParseJson(const std::string& text, const std::string& label);
};

}  // namespace platform
