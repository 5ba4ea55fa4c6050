/*
 * Turns one SDL event at a time into at most one InputEvent. SetSizes has to run before positions
 * are translated and again after each resize, because the mouse and touch branches scale by the
 * sizes it stores. Both branches also save their result in pointer_, which the controller button
 * reuses since it carries no position. KeyName and StickAxes are static and keep no state; stick
 * values come from the caller, not from events.
 */
#include "platform/sdl/sdl_event_translator.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SdlEventTranslator::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
  // Held to at least 1 per axis, so a zero size cannot make FromWindow divide by zero.
  window_ = glm::max(window, glm::ivec2(1));
  drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 SdlEventTranslator::FromWindow(float x, float y) const {
  // With a 540 × 960 window and a 1080 × 1920 drawable the scale is 2, so a click at (100, 60)
  // becomes (200, 1800): y is flipped in window units first, then scaled.
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {x * scale.x, (static_cast<float>(window_.y) - y) * scale.y};
}

std::string SdlEventTranslator::KeyName(SDL_Keycode key) {
  if (key == SDLK_SPACE) return "Space";
  if (key == SDLK_ESCAPE) return "Escape";
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9)
    return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // SDL returns an empty string for a key it has no name for, and Translate drops such a key.
  return SDL_GetKeyName(key);
}

std::optional<InputEvent> SdlEventTranslator::StickAxes(float x, float y) {
  // The dead zone is a circle: (0.15, 0.15) has length 0.21 and passes, though each axis alone is
  // below 0.2.
  if (std::hypot(x, y) < kStickDeadZone) return std::nullopt;
  InputEvent ev;
  ev.type = InputEventType::PointerAxes;
  ev.axes = {std::clamp(x, -1.0f, 1.0f), -std::clamp(y, -1.0f, 1.0f)};
  return ev;
}

std::optional<InputEvent> SdlEventTranslator::Translate(const SDL_Event& e) {
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      ev.type =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
      ev.position = pointer_ =
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return ev;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ev.position = pointer_ =
          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return ev;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // The first finger down claims the pointer; other fingers are ignored until it lifts.
      if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      // SDL gives touch positions as fractions of the window, so they scale by the drawable size
      // directly, without FromWindow.
      ev.position = pointer_ = {e.tfinger.x * static_cast<float>(drawable_.x),
                                (1 - e.tfinger.y) * static_cast<float>(drawable_.y)};
      ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                         : InputEventType::PointerMove;
      if (e.type == SDL_FINGERUP) finger_.reset();
      return ev;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      ev.key = KeyName(e.key.keysym.sym);
      if (ev.key.empty()) break;
      return ev;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button != SDL_CONTROLLER_BUTTON_A) break;
      ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::PointerDown
                                                   : InputEventType::PointerUp;
      ev.position = pointer_;
      return ev;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev.type = InputEventType::FocusLost;
          return ev;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = InputEventType::FocusGained;
          return ev;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ev.type = InputEventType::ScreenResized;
          // Carries the stored size, so SetSizes must already have been called for this resize.
          ev.position = glm::vec2(drawable_);
          return ev;
        default:
          break;
      }
      break;
    case SDL_QUIT:
      ev.type = InputEventType::Quit;
      return ev;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace platform
