// CameraHandler: the gameplay camera's shake, field of view and steady tremble. Sits on the
// object of the gameplay camera rig. Landed punches and the punch meter shake it through
// `instance`; the level's authored content changes the field of view and switches the tremble
// kept while the game is played.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/rig/camera_noise.h"
#include "platform/rig/camera_rig.h"
#include "targets/camera_shaker.h"

class CameraHandler : public platform::Component, public ICameraShaker {
 public:
  /// Seconds of the eased change of the field of view.
  static constexpr float kFovSeconds = 0.2f;

  /// The handler created last; tests false once its level is gone.
  static platform::Ref<CameraHandler> instance;

  /// Trembles the view with these noise gains for `duration` scaled seconds, cutting a running
  /// shake short, then sets the rest level: the in-game tremble while playing, else stillness.
  void Shake(float duration, float amplitude, float frequency) override;
  /// Eases the lens's field of view to `fov` degrees, or back to startFOV when empty. A
  /// running change is not stopped: both write until each ends.
  void SetFOV(std::optional<float> fov);
  void SetGamePlaying(bool value) { isPlaying = value; }

  /// The rig's noise channel (`_perlin`), valid while the rig lives; nullptr without a rig.
  platform::CameraNoise* perlin() const { return _vcam ? &_vcam->noise() : nullptr; }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;

  platform::Ref<platform::CameraRig> _vcam;  // the rig on the same object
  float startFOV = 0;                        // degrees, the lens at creation
  float inGameShakeAmplitude = 0;
  float inGameShakeFrequency = 0;
  bool isPlaying = false;
  platform::RoutineHandle shakeRoutine;

 private:
  platform::Routine ShakeEnum(float duration, float amplitude, float frequency);
  // Authored calls: a number, or none to go back to startFOV.
  void SetFOVTo(float fov) { SetFOV(fov); }
  void ResetFOV() { SetFOV(std::nullopt); }
};
