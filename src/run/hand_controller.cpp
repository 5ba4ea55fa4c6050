// The pointer hand: position under the finger, pressed pose, sway.
#include "run/hand_controller.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

// Component-wise blend along the shorter way, normalised.
glm::quat NormalisedBlend(glm::quat from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void HandController::OnFirstFrame() {
  rectTransform = GetComponent<platform::RectTransform>();
  if (_hideMouse) platform::Input::SetPointerVisible(false);
  origin_rotation = transform().localRotation();
}

void HandController::OnFrame() {
  // The hand belongs to the interface: it sees every press, also those an interface element took.
  if (UICamera) {
    glm::vec3 p = UICamera->ScreenToWorldPoint(platform::Input::mousePosition());
    p.z = 0.0f;
    transform().SetPosition(p);
  }

  if (platform::Input::GetRawMouseButtonDown(0)) {
    _isHolding = true;
  } else if (platform::Input::GetRawMouseButtonUp(0) && _isHolding) {
    _isHolding = false;
  }

  if (_animator) _animator->SetBool("isHolding", _isHolding);

  if (_swayActive) Sway();
}

void HandController::Sway() {
  const float mx = platform::Input::GetAxis("Mouse X");
  const float my = platform::Input::GetAxis("Mouse Y");
  const glm::quat q = origin_rotation * glm::angleAxis(glm::radians(-mx * intensity), kWorldUp) *
                      glm::angleAxis(glm::radians(my * intensity), kWorldRight);
  const glm::quat target(1.0f, 0.0f, 0.0f, q.z);  // w, x, y, z: only the roll is kept
  const float dt = platform::Time::FrameSeconds();
  const float t = std::clamp(dt * smooth, 0.0f, 1.0f);
  transform().SetLocalRotation(NormalisedBlend(transform().localRotation(), target, t));
}

void HandController::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("_animator", _animator);
  f.Field("_hideMouse", _hideMouse);
  f.Field("_swayActive", _swayActive);
  f.Field("intensity", intensity);
  f.Field("smooth", smooth);
  f.Field("UICamera", UICamera);
  f.Field("origin_rotation", origin_rotation);
}
