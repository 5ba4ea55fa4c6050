// Path checks and JSON reading for authored files. The checks are made on the text first (so a
// bad name is refused even when nothing exists there) and then on the real path, which catches
// symbolic links that lead out of the assets folder.
#include "platform/core/asset_files.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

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

// Builds the document from parser events, counting depth on the way: nlohmann's callback
// parser rescans the parent array at each element's end, which is quadratic in array length.
// Printing or copying a value recurses once per level, so a document nested without end would
// overflow the stack in an error message; authored data is never nearly this deep.
class DepthLimitedBuilder {
 public:
  using json = nlohmann::json;
  static constexpr size_t kMaxDepth = 256;

  explicit DepthLimitedBuilder(std::string label) : label_(std::move(label)) {}

  json Take() { return std::move(root_); }

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(json::number_integer_t v) { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
  bool string(json::string_t& v) { return Value(std::move(v)); }
  bool binary(json::binary_t& v) { return Value(json::binary(std::move(v))); }
  bool start_object(size_t) { return Open(json::object()); }
  bool start_array(size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    open_.back().key = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Keep nlohmann's "at line L, column C: ..." and drop its exception id; name the value.
    std::string detail = e.what();
    if (size_t at = detail.find("] "); at != std::string::npos) detail = detail.substr(at + 2);
    const std::string marker = "parse error ";
    if (detail.rfind(marker, 0) == 0) {
      throw LoadError(label_, Pointer(), "valid JSON; " + detail);
    }
    // Out of range numbers such as 1e999.
    throw LoadError(label_, Pointer(), "a number a float or an integer can hold (" + detail + ")");
  }

 private:
  struct Frame {
    json* value;
    std::string key;  // the member being read, in an object
  };

  // Where the value being read sits, as a JSON pointer.
  std::string Pointer() const {
    std::string out;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Frame& o = open_[i];
      out += "/";
      if (o.value->is_array()) {
        // An enclosing array holds the open element already; the innermost not yet.
        const size_t size = o.value->size();
        out += std::to_string(i + 1 < open_.size() ? size - 1 : size);
        continue;
      }
      for (char c : o.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return out;
  }

  json* Place(json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    json& slot = parent[open_.back().key];
    slot = std::move(v);
    return &slot;
  }
  bool Value(json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(json&& container) {
    if (open_.size() >= kMaxDepth) {
      throw LoadError(label_, "", "JSON nested at most " + std::to_string(kMaxDepth) + " deep");
    }
    open_.push_back({Place(std::move(container)), {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string label_;
  json root_;
  std::vector<Frame> open_;
};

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
  DepthLimitedBuilder builder(label);
  nlohmann::json::sax_parse(text, &builder);
  return builder.Take();
}

}  // namespace platform
