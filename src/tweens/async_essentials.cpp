// Progress steps from the engine clock and shake offsets from the game's one random source.
#include "tweens/async_essentials.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/services/random.h"

namespace AsyncOperands {

float AsyncEssentials::GetTimer(float duration, const AsyncEffector& effector) {
  // A zero duration is one infinite step; a negative one would run backwards for ever, so it
  // ends the same way.
  if (!(duration > 0)) return std::numeric_limits<float>::infinity();
  const platform::Clock& clock = platform::Engine::Current().clock();
  switch (effector.timeStep()) {
    case TimeSteps::FixedStep:
      return clock.fixedDeltaTime() / duration;
    case TimeSteps::UnscaledTime:
      return clock.unscaledDeltaTime() / duration;
    case TimeSteps::Update:
    case TimeSteps::EndOfFrame:
      break;
  }
  return clock.deltaTime() / duration;
}

float AsyncEssentials::GetShake(float sharpness, float intensity) {
  const float time = static_cast<float>(platform::Engine::Current().clock().time());
  const float r1 = platform::Random::Value();  // drawn first
  const float r2 = platform::Random::Value();
  return std::sin(time * sharpness + r1) * (r2 + intensity);
}

}  // namespace AsyncOperands
