// Camera conversions, worked out from the Transform's position and rotation (scale ignored), and
// Camera::Main() over the current scene's cameras.
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace platform {
namespace {

constexpr float kMinDepth = 1e-6f;  // keeps points on the camera plane finite

// Keeps the sign, so a point just behind the camera still projects as one behind it; exactly 0
// counts as in front.
float SafeDepth(float z) {
  if (std::abs(z) >= kMinDepth) return z;
  return z < 0 ? -kMinDepth : kMinDepth;
}

}  // namespace

float Camera::aspect() const {
  if (!Engine::HasCurrent()) return 1;
  const Engine& e = Engine::Current();
  // A width of 0 also gives 1, because an aspect of 0 would make WorldToViewportPoint divide by
  // zero.
  if (e.screenHeight() <= 0 || e.screenWidth() <= 0) return 1;
  return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

// Turns the point into camera axes, then divides by the half-extent of the view at that depth.
// With a 60 degree field of view tanHalf is about 0.577, so a local point (0, 0.577, 1) has ndcY 1
// and viewport y 1, the top edge. Behind the camera the negative depth mirrors x and y, so callers
// must check z before using them.
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const Transform& t = transform();
  glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  float z = SafeDepth(local.z);
  float ndcX = local.x / (z * tanHalf * aspect());
  float ndcY = local.y / (z * tanHalf);
  // Returns the true depth, not the clamped divisor, so ViewportToWorldPoint can undo the
  // conversion.
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

// At z = 0 the view has no extent, so every viewport point gives the camera's own position.
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  const Transform& t = transform();
  float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  float z = viewport.z;
  glm::vec3 local{(2 * viewport.x - 1) * tanHalf * aspect() * z, (2 * viewport.y - 1) * tanHalf * z,
                  z};
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
  if (!Engine::HasCurrent()) return screen;
  const Engine& e = Engine::Current();
  // At least 1 pixel, since these are divisors; ViewportToScreenPoint only multiplies and needs no
  // such floor.
  float w = static_cast<float>(std::max(e.screenWidth(), 1));
  float h = static_cast<float>(std::max(e.screenHeight(), 1));
  return {screen.x / w, screen.y / h, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
  if (!Engine::HasCurrent()) return viewport;
  const Engine& e = Engine::Current();
  return {viewport.x * static_cast<float>(e.screenWidth()),
          viewport.y * static_cast<float>(e.screenHeight()), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
  // The near distance replaces the caller's z. It must not be 0, or the point would coincide with
  // the camera and leave the ray no direction.
  glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  // Left-handed to match +z forward; NO maps depth to -1 at the near plane and 1 at the far plane.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  // The index lists cameras in creation order, including ones destroyed this frame.
  Camera* firstEnabled = nullptr;
  for (Component* component : Engine::Current().scene().componentIndex().All<Camera>()) {
    auto* c = static_cast<Camera*>(component);
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    // A marked camera wins at once, even when an unmarked one came earlier; that one is only the
    // fallback.
    if (c->isMainCamera_) return c;
    if (!firstEnabled) firstEnabled = c;
  }
  return firstEnabled;
}

void Camera::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("fieldOfView", fieldOfView_);
  f.Field("nearClipPlane", near_);
  f.Field("farClipPlane", far_);
  f.Field("isMainCamera", isMainCamera_);
  f.Field("backgroundColor", backgroundColor_);
  f.Field("atmosphere", atmosphere_);
}

}  // namespace platform
