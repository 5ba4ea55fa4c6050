// A test's own scratch folder under the system temp folder. mkdtemp makes the name unique to
// this run (a process id alone repeats across runs, and is always the same in a browser), and
// the folder goes, with everything in it, when the ScratchDir does.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

class ScratchDir {
 public:
  /// Makes an empty folder named `punchline_<label>_` and six random characters; throws
  /// std::runtime_error naming the temp folder when it cannot.
  explicit ScratchDir(std::string_view label);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
