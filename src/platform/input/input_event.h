// InputEvent: one thing the player did, as a plain value. The SDL window turns its events into
// these; the scripted backend replays a list of them (tests, the autoplay bot, record and
// replay), so a list of events is the whole of a run's input.
//
// Screen positions are pixels with the origin at the lower-left corner and y up, as the game's
// screen and viewport conversions use them (the window converts from its own top-left origin).
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace platform {

enum class InputEventType {
  PointerDown,  // primary pointer pressed at `position` (mouse button 0, first touch, controller A)
  PointerUp,    // primary pointer released at `position`
  PointerMove,  // the pointer moved to `position`
  KeyDown,      // `key` pressed ("Escape", "Space", "C", "F", "A", ...)
  KeyUp,
  PointerAxes,  // a controller stick: `axes` added to "Mouse X" and "Mouse Y" this frame
  FocusLost,    // the window lost focus (the game pauses)
  FocusGained,
  ScreenResized,  // the drawable area is now `position` (width, height) pixels
  Quit,           // the window was closed
};

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  /// For scripted lists: the frame (from 0) at whose input sampling the event arrives. Live
  /// events leave it at -1 and arrive at the next sampling.
  long long frame = -1;
  glm::vec2 position{0.0f};
  glm::vec2 axes{0.0f};
  std::string key;
  bool operator==(const InputEvent&) const = default;
};

}  // namespace platform
