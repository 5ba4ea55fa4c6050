// The static front: each query forwards to the current engine's clock.
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {
namespace {

// Asked afresh on each call, so no clock pointer is kept past its engine; null without an engine,
// which the queries turn into 0.
const Clock* CurrentClock() { return Engine::HasCurrent() ? &Engine::Current().clock() : nullptr; }

}  // namespace

float Time::FrameSeconds() {
  const Clock* c = CurrentClock();
  return c ? c->deltaTime() : 0.0f;
}
float Time::UnscaledFrameSeconds() {
  const Clock* c = CurrentClock();
  return c ? c->unscaledDeltaTime() : 0.0f;
}
float Time::StepSeconds() {
  const Clock* c = CurrentClock();
  return c ? c->fixedDeltaTime() : 0.0f;
}
double Time::GameSeconds() {
  const Clock* c = CurrentClock();
  return c ? c->time() : 0.0;
}
double Time::RealSeconds() {
  const Clock* c = CurrentClock();
  return c ? c->realtimeSinceStartup() : 0.0;
}

// Goes through the engine because CurrentClock() hands out a const clock; with no engine the value
// is dropped, not kept for a later one.
void Time::SetScale(float scale) {
  if (Engine::HasCurrent()) Engine::Current().SetTimeScale(scale);
}

}  // namespace platform
