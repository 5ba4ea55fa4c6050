// The camera shake routine and the field-of-view tween.
#include "run/camera_handler.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"
#include "tweens/async_virtual.h"

platform::Ref<CameraHandler> CameraHandler::instance;

void CameraHandler::OnCreate() {
  instance = this;
  // The authoring tool would have linked the rig on this object.
  if (!_vcam) _vcam = GetComponent<platform::CameraRig>();
  if (_vcam) {
    startFOV = _vcam->fieldOfView();
  } else {
    platform::Log::Error("CameraHandler on '" + object().name() +
                         "': no CameraRig on the object; shakes and field of view do nothing.");
  }
}

void CameraHandler::Shake(float duration, float amplitude, float frequency) {
  // The cut shake restores nothing: only the last shake's end sets the rest level.
  StopRoutine(shakeRoutine);
  shakeRoutine = StartRoutine(ShakeEnum(duration, amplitude, frequency));
}

platform::Routine CameraHandler::ShakeEnum(float duration, float amplitude, float frequency) {
  if (platform::CameraNoise* noise = perlin()) {
    noise->amplitudeGain = amplitude;
    noise->frequencyGain = frequency;
  }
  co_await platform::Seconds(duration);
  if (platform::CameraNoise* noise = perlin()) {
    noise->amplitudeGain = isPlaying ? inGameShakeAmplitude : 0.0f;
    noise->frequencyGain = isPlaying ? inGameShakeFrequency : 0.0f;
  }
}

void CameraHandler::SetFOV(std::optional<float> fov) {
  if (!_vcam) return;
  const float target = fov ? *fov : startFOV;
  // The tween outlives nothing it writes to: it holds the rig by Ref.
  platform::Ref<platform::CameraRig> rig = _vcam;
  AsyncOperands::AsyncVirtual::Float(_vcam->fieldOfView(), target, kFovSeconds, [rig](float v) {
    if (rig) rig->SetFieldOfView(v);
  });
}

void CameraHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("_vcam", _vcam);
  f.Field("startFOV", startFOV);
  f.Field("inGameShakeAmplitude", inGameShakeAmplitude);
  f.Field("inGameShakeFrequency", inGameShakeFrequency);
  f.Field("isPlaying", isPlaying);
  f.Method("Shake", &CameraHandler::Shake);
  f.Method("SetFOV", &CameraHandler::SetFOVTo);
  f.Method("ResetFOV", &CameraHandler::ResetFOV);
  f.Method("SetGamePlaying", &CameraHandler::SetGamePlaying);
}
