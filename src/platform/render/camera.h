// Camera: a perspective view of the world looking along its Transform's forward (+z, left-handed),
// with the conversions between world, viewport (0–1 from lower-left) and screen (pixels from
// lower-left) points. The screen size comes from the engine. Camera::Main() finds the main camera
// among the current engine's scene's cameras, through its component index.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/ray.h"

namespace platform {

class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetNearClipPlane(float d) { near_ = d; }
  void SetFarClipPlane(float d) { far_ = d; }
  /// Width ÷ height of the engine's screen (1 when the screen has no height).
  float aspect() const;

  /// Marks the camera the game draws the world with ("MainCamera" in the level files).
  bool isMainCamera() const { return isMainCamera_; }
  void SetMainCamera(bool on) { isMainCamera_ = on; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  /// A sky that deepens overhead from the background colour at the horizon, and distance fog in
  /// that colour; off, the background is one flat colour and nothing fogs.
  bool atmosphere() const { return atmosphere_; }
  void SetAtmosphere(bool on) { atmosphere_ = on; }

  /// (x, y) in the viewport, z = distance in world units in front of the camera (negative behind).
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  /// Inverse of WorldToViewportPoint: z is the distance in front of the camera.
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  /// Like WorldToViewportPoint with x and y in screen pixels.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  /// The ray from the near plane through the viewport point (z ignored).
  Ray ViewportPointToRay(glm::vec3 viewport) const;
  Ray ScreenPointToRay(glm::vec3 screen) const;

  /// World-to-camera matrix (no scale) and the left-handed projection, for the drawer.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  /// Of the current engine's cameras, in creation order: the first active and enabled one marked
  /// main, else the first active and enabled one, else nullptr (also with no engine). Valid for
  /// the current call only.
  static Camera* Main();

  void Describe(Fields& fields) override;

 private:
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  bool isMainCamera_ = false;
  bool atmosphere_ = false;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace platform
