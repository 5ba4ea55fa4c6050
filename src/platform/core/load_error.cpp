// The message of a bad data file: "file: pointer: expected ...", for the person who wrote it.
// Raised by the scene loader, the data assets and the asset file reader.
#include "platform/core/load_error.h"

namespace platform {
namespace {

std::string Message(const std::string& file, const std::string& pointer,
                    const std::string& expected) {
  // The whole document has the empty pointer; leave it out rather than print ": :".
  if (pointer.empty()) return file + ": expected " + expected;
  return file + ": " + pointer + ": expected " + expected;
}

}  // namespace

LoadError::LoadError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(Message(file, pointer, expected)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expected_(std::move(expected)) {}

}  // namespace platform
