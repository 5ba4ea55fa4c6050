// ParticleEffect timing: playing is worked out from the game clock when asked, so an effect costs
// nothing per frame.
#include "platform/render/particle_effect.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace platform {
namespace {
double Now() { return Engine::HasCurrent() ? Engine::Current().clock().time() : 0.0; }
}  // namespace

void ParticleEffect::Play() {
  playing_ = true;
  startTime_ = Now();
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  return loop_ || Now() - startTime_ < static_cast<double>(duration_);
}

float ParticleEffect::playTime() const {
  return playing_ ? static_cast<float>(Now() - startTime_) : 0.0f;
}

void ParticleEffect::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("duration", duration_);
  f.Field("loop", loop_);
  f.Field("playOnAwake", playOnAwake_);
  f.Field("startColor", startColor_);
}

void ParticleEffect::OnCreate() {
  if (playOnAwake_) Play();
}

}  // namespace platform
