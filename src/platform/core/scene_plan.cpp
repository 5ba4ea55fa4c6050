// The checks every planning pass of the loader shares: failing at a place, and unknown keys.
#include "platform/core/scene_plan.h"

#include <algorithm>

#include "platform/core/load_error.h"

namespace platform::scene_plan {

using nlohmann::json;

[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected) {
  throw LoadError(place.file, place.pointer, expected);
}

[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected, const json& value) {
  Fail(place, expected + ", not " + JsonFieldReader::Shown(value));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

void CheckKeys(const json& j, const JsonPlace& place, const std::vector<std::string>& allowed,
               const std::string& what) {
  for (const auto& [key, value] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      Fail(place.Child(key),
           "a key of " + what + " (one of: " + Joined(allowed) + "), not \"" + key + "\"");
    }
  }
}

/// The component a plan stands for: the made one, else a scratch instance of its type.
Component& Instance(ComponentPlan& c) {
  if (c.made) return *c.made;
  if (!c.scratch) c.scratch = c.type->make();
  return *c.scratch;
}

}  // namespace platform::scene_plan
