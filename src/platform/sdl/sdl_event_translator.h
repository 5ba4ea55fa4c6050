// SdlEventTranslator: turns SDL events into the game's InputEvent values. Positions become
// drawable pixels from the lower-left corner; the first touch (and a controller's A button) acts
// as the primary pointer; mouse events SDL makes up from touches are dropped so a tap counts once.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

#include "platform/input/input_event.h"

namespace platform {

class SdlEventTranslator {
 public:
  /// Stick deflection (0–1) below which a controller stick reads as centred.
  static constexpr float kStickDeadZone = 0.2f;

  /// Window size in SDL's window units and in drawable pixels (they differ on high-DPI screens).
  void SetSizes(glm::ivec2 window, glm::ivec2 drawable);

  /// The game's event for `e`, or nothing for events the game does not take.
  std::optional<InputEvent> Translate(const SDL_Event& e);
  /// PointerAxes for a held left stick (−1–1 each, SDL's y down), nothing inside the dead zone.
  static std::optional<InputEvent> StickAxes(float x, float y);

  /// The key name the game uses for an SDL key ("Escape", "Space", "A", "7").
  static std::string KeyName(SDL_Keycode key);

 private:
  glm::vec2 FromWindow(float x, float y) const;

  glm::ivec2 window_{1, 1};
  glm::ivec2 drawable_{1, 1};
  std::optional<SDL_FingerID> finger_;  // the touch acting as the pointer
  glm::vec2 pointer_{0.0f};             // last pointer position, for the controller's A button
};

}  // namespace platform
