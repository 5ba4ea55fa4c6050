// What a settings store throws when a write could not be committed; says whether the disk (or
// the store's quota) is full, the one cause a player can do something about.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class StoreWriteError : public std::runtime_error {
 public:
  StoreWriteError(const std::string& message, bool diskFull)
      : std::runtime_error(message), diskFull_(diskFull) {}
  bool diskFull() const { return diskFull_; }

 private:
  bool diskFull_;
};

}  // namespace platform
