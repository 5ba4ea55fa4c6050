// ScriptedInput: a list of input events stamped with the frame at whose sampling each arrives, as
// a plain value. Tests and the autoplay bot build one in code; a recording is one; JSON text
// stores it. The InputSystem plays it (see InputSystem::Play).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace platform {

struct ScriptedInput {
  /// In the order they arrive; events of one frame arrive in list order.
  std::vector<InputEvent> events;

  // Builders for scripts written in code; each appends one event and returns the script.
  ScriptedInput& Move(long long frame, glm::vec2 position);
  ScriptedInput& Down(long long frame, glm::vec2 position);
  ScriptedInput& Up(long long frame, glm::vec2 position);
  ScriptedInput& Key(long long frame, std::string key, bool down);
  ScriptedInput& Add(InputEvent event);

  /// {"events": [{"frame": 3, "type": "PointerDown", "position": [270, 480]}, ...]}; members
  /// that hold their defaults are left out. Floats round-trip exactly.
  std::string ToJson() const;
  /// Reads what ToJson writes. Bad text throws LoadError naming `source`, the JSON pointer of
  /// the bad value and what was expected.
  static ScriptedInput FromJson(std::string_view text, const std::string& source);

  bool operator==(const ScriptedInput&) const = default;
};

/// The name of an event type in data ("PointerDown"), and back (false for an unknown name).
std::string_view InputEventTypeName(InputEventType type);
bool InputEventTypeFromName(std::string_view name, InputEventType& out);

}  // namespace platform
