/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

ScratchDir::ScratchDir(std::string_view label) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  const std::string pattern = (base / ("punchline_" + std::string(label) + "_XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
  // pattern; the finished name is read back from it.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    throw std::runtime_error("cannot make a scratch folder in " + base.string() + ": " +
                             std::strerror(errno));
  }
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;  // a folder already gone is fine; a destructor must not throw
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
