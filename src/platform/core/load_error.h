// The error a bad data file raises: which file, where in it (a JSON pointer) and what was
// expected. Written for the person who wrote the data.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string pointer, std::string expected);
  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& expected() const { return expected_; }

 private:
  std::string file_, pointer_, expected_;
};

}  // namespace platform
