/*
 * Animates an object's scale with a per-frame routine. Play records the current scale as the base,
 * and the routine multiplies that base until time runs out, then restores it. Both share the base
 * and the playing flag.
 */
#include "platform/anim/scale_pulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {

void ScalePulse::Play() {
  if (!object().activeInHierarchy()) return;
  if (playing_) {
    // Mid-pulse the transform holds a scaled value, so it is restored before being captured again;
    // otherwise repeated plays would drift the base.
    StopRoutine(routine_);
    transform().SetLocalScale(rest_);
  }
  rest_ = transform().localScale();
  playing_ = true;
  routine_ = StartRoutine(PulseEnum());
}

void ScalePulse::On(SceneObject& object, glm::vec3 peak, float seconds, bool realTime) {
  ScalePulse* pulse = object.GetComponent<ScalePulse>();
  if (!pulse) {
    pulse = &object.AddComponent<ScalePulse>();
    pulse->peak = peak;
    pulse->seconds = seconds;
    pulse->realTime = realTime;
  }
  pulse->Play();
}

Routine ScalePulse::PulseEnum() {
  const Clock& clock = Engine::Current().clock();
  const double start = realTime ? clock.realtimeSinceStartup() : clock.time();
  // Keeps the divisor positive when seconds is zero or negative.
  const float length = std::max(seconds, 0.01f);
  for (;;) {
    const double now = realTime ? clock.realtimeSinceStartup() : clock.time();
    const float t = static_cast<float>(now - start) / length;
    if (t >= 1) break;
    // Up fast, then a small overshoot back: a sine that dies away.
    const float s = std::sin(t * std::numbers::pi_v<float> * 1.5f) * (1 - t);
    // At t = 1/3, s is about 0.67, so a peak of 1.18 gives 1.12 times rest; past t = 2/3 s is
    // negative.
    transform().SetLocalScale(rest_ * (glm::vec3(1.0f) + (peak - glm::vec3(1.0f)) * s));
    co_await NextFrame();
  }
  transform().SetLocalScale(rest_);
  playing_ = false;
}

void ScalePulse::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("peak", peak);
  f.Field("seconds", seconds);
  f.Field("realTime", realTime);
}

}  // namespace platform
