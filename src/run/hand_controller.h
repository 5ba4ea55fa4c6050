// HandController: a pointer hand on the interface. It follows the finger, shows a pressed pose
// while the finger is down (animator bool "isHolding") and sways with the finger's movement.
// Sits on the hand's own interface element; `UICamera` is the camera that draws the interface.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

class HandController : public platform::Component {
 public:
  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  void OnFrame() override;

  platform::Ref<platform::Animator> _animator;
  bool _hideMouse = false;
  bool _swayActive = false;
  float intensity = 0;  // degrees of sway per unit of pointer movement
  float smooth = 0;     // blend rate of the sway, per second
  platform::Ref<platform::Camera> UICamera;
  glm::quat origin_rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation on the first frame
  bool _isHolding = false;

 private:
  void Sway();

  platform::Ref<platform::RectTransform> rectTransform;
};
