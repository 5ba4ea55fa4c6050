// The static front: each query forwards to the current engine's InputSystem.
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace platform {
namespace {

// Looks the system up again on every call, so this front holds no pointer that could outlive its
// engine. The result is const: queries can only read, and SetPointerVisible does its own lookup to
// get a writable one.
const InputSystem* System() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<InputSystem>();
}

// `query` runs only for button 0 with a system present, so the lambdas below take a reference and
// need no null check.
template <class F>
bool Primary(int button, F&& query) {
  const InputSystem* s = System();
  return button == 0 && s && query(*s);
}

}  // namespace

bool Input::GetMouseButtonDown(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerDown(); });
}
bool Input::GetMouseButton(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerHeld(); });
}
bool Input::GetMouseButtonUp(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerUp(); });
}
bool Input::GetRawMouseButtonDown(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerDown(true); });
}
bool Input::GetRawMouseButton(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerHeld(true); });
}
bool Input::GetRawMouseButtonUp(int b) {
  return Primary(b, [](const InputSystem& s) { return s.PointerUp(true); });
}

bool Input::pointerTakenByInterface() {
  const InputSystem* s = System();
  // The id is -1 between presses, so PressTaken is asked only about a real press.
  return s && s->currentPress() >= 0 && s->PressTaken(s->currentPress());
}

glm::vec3 Input::mousePosition() {
  const InputSystem* s = System();
  if (!s) return glm::vec3(0.0f);
  const glm::vec2 p = s->pointerPosition();
  return {p.x, p.y, 0.0f};
}

float Input::GetAxis(std::string_view name) {
  const InputSystem* s = System();
  if (!s) return 0;
  // The sum is not clamped: 10 pixels right with the stick at 0.5 reads 10 × 0.1 + 0.5 = 1.5.
  // Names must match exactly, case included.
  if (name == "Mouse X") return s->pointerDelta().x * InputSystem::kAxisPerPixel + s->stickAxes().x;
  if (name == "Mouse Y") return s->pointerDelta().y * InputSystem::kAxisPerPixel + s->stickAxes().y;
  return 0;
}

bool Input::GetKeyDown(std::string_view key) {
  const InputSystem* s = System();
  return s && s->KeyDown(key);
}
bool Input::GetKey(std::string_view key) {
  const InputSystem* s = System();
  return s && s->KeyHeld(key);
}
bool Input::GetKeyUp(std::string_view key) {
  const InputSystem* s = System();
  return s && s->KeyUp(key);
}

bool Input::focusLost() {
  const InputSystem* s = System();
  if (!s) return false;
  const auto& events = s->frameEvents();
  // Searches the frame's events rather than reading focused(), so a loss still shows when focus
  // returns within the same frame.
  return std::any_of(events.begin(), events.end(), [](const SampledInputEvent& e) {
    return e.event.type == InputEventType::FocusLost;
  });
}

bool Input::pointerVisible() {
  const InputSystem* s = System();
  // With no system this reports true, matching InputSystem's own default.
  return !s || s->pointerVisible();
}

// With no engine or input system the request is dropped, not remembered for a later one.
void Input::SetPointerVisible(bool visible) {
  if (!Engine::HasCurrent()) return;
  if (auto* s = Engine::Current().GetSystem<InputSystem>()) s->SetPointerVisible(visible);
}

}  // namespace platform
