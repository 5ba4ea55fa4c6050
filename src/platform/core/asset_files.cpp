// Path checks and JSON reading for authored files. The checks are made on the text first (so a
// bad name is refused even when nothing exists there) and then on the real path, which catches
// symbolic links that lead out of the assets folder.
#include "platform/core/asset_files.h"

#include <fstream>
#include <sstream>

#include "platform/core/load_error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Inside(const fs::path& path, const fs::path& root) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

bool SafeText(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find('\\') != std::string_view::npos) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    std::string_view part = relative.substr(start, slash - start);
    if (part.empty() || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

fs::path AssetFiles::Resolve(const fs::path& root, std::string_view relative,
                             const std::string& file, const std::string& pointer) {
  const std::string expected =
      "a path inside the assets folder (no \"..\", no leading \"/\"), not \"" +
      std::string(relative) + "\"";
  if (!SafeText(relative)) throw LoadError(file, pointer, expected);
  fs::path joined = root / fs::path(std::string(relative));
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) throw LoadError(file, pointer, "a readable assets folder at " + root.string());
  fs::path realPath = fs::weakly_canonical(joined, ec);
  if (ec || !Inside(realPath, realRoot)) {
    throw LoadError(file, pointer, expected + " (it leads out of the assets folder)");
  }
  return joined;
}

nlohmann::json AssetFiles::ReadJson(const fs::path& path, const std::string& label) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || fs::is_directory(path, ec))
    throw LoadError(label, "", "a readable file at " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), label);
}

nlohmann::json AssetFiles::ParseJson(const std::string& text, const std::string& label) {
  // Printing or copying a value recurses once per level: a document nested without end would
  // overflow the stack in an error message. Authored data is never nearly this deep.
  constexpr int kMaxDepth = 256;
  auto depthCheck = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) {
      throw LoadError(label, "", "JSON nested at most " + std::to_string(kMaxDepth) + " deep");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, depthCheck);
  } catch (const nlohmann::json::parse_error& e) {
    // Keep nlohmann's "at line L, column C: ..." and drop its exception id.
    std::string detail = e.what();
    const std::string marker = "parse error ";
    if (size_t at = detail.find(marker); at != std::string::npos)
      detail = detail.substr(at + marker.size());
    throw LoadError(label, "", "valid JSON; parse error " + detail);
  }
}

}  // namespace platform
