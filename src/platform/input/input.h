// Input: the game's front door to the pointer, its axes and the keys, by the names the game uses
// them. Reads the current engine's InputSystem (the frame's sampled state); with no engine or no
// input system every query reports nothing. Valid for the whole frame after Phase::Input.
//
// A press that lands on an interface element (a button, a panel that accepts hits) belongs to the
// interface: GetMouseButtonDown, GetMouseButton and GetMouseButtonUp report the pointer as not
// down for the whole of that press. The GetRaw… forms include such presses, for interface-side
// code such as a hold button that watches the press it took.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

class Input {
 public:
  /// Button 0 is the primary pointer (left mouse button, first touch); others report false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetRawMouseButtonDown(int button);
  static bool GetRawMouseButton(int button);
  static bool GetRawMouseButtonUp(int button);
  /// True while the press in progress belongs to the interface.
  static bool pointerTakenByInterface();

  /// The pointer in screen pixels, origin lower-left, y up; z is 0.
  static glm::vec3 mousePosition();

  /// "Mouse X" / "Mouse Y": pointer movement this frame × 0.1 per pixel (a 10-pixel drag reads
  /// 1), plus controller stick axes as they come (−1 to 1). Other names read 0.
  static float GetAxis(std::string_view name);

  /// Keys by name ("C", "F", "Space", "A", "Escape"), case-insensitive; true on the frame the
  /// key goes down / while held / on the frame it goes up.
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  /// True on the frame the window loses focus (the game pauses then).
  static bool focusLost();

  /// Whether the system pointer is shown over the window (default true).
  static bool pointerVisible();
  static void SetPointerVisible(bool visible);
};

}  // namespace platform
