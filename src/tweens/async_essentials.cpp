// Progress steps from the engine clock and shake offsets from the game's one random source.
#include "tweens/async_essentials.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/services/random.h"

namespace AsyncOperands {

float AsyncEssentials::GetTimer(float duration, const AsyncEffector& effector) {
  // A zero duration is one infinite step; a negative one would run backwards for ever, so it
  // ends the same way.
  if (!(duration > 0)) return std::numeric_limits<float>::infinity();
  switch (effector.timeStep()) {
    case TimeSteps::FixedStep:
      return platform::Time::StepSeconds() / duration;
    case TimeSteps::UnscaledTime:
      return platform::Time::UnscaledFrameSeconds() / duration;
    case TimeSteps::Update:
    case TimeSteps::EndOfFrame:
      break;
  }
  return platform::Time::FrameSeconds() / duration;
}

float AsyncEssentials::GetShake(float sharpness, float intensity) {
  const float time = static_cast<float>(platform::Time::GameSeconds());
  const float r1 = platform::Random::Value();  // drawn first
  const float r2 = platform::Random::Value();
  return std::sin(time * sharpness + r1) * (r2 + intensity);
}

}  // namespace AsyncOperands
