// Shared pieces of the tween tests: an engine that has already run one 60 Hz frame (so the clock
// has a frame time when a tween starts between frames, as a game call would inside a frame) and a
// recorder of what a tween wrote in which frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/engine_fixture.h"
#include "tweens/coroutine_owner.h"

namespace tween_tests {

class TweenTest : public testing_support::EngineFixture {
 protected:
  TweenTest() { RunFrames(1); }

  long long frame() const { return engine->clock().frameCount(); }
};

/// One value a tween wrote and the frame it wrote it in.
struct Sample {
  long long frame;
  float value;
};

/// Collects the values of a Float tween, and the frame its completion action ran in.
struct Recorder {
  explicit Recorder(platform::Engine& e) : engine(e) {}

  std::function<void(float)> Action() {
    return [this](float v) { samples.push_back({engine.clock().frameCount(), v}); };
  }
  std::function<void()> OnComplete() {
    return [this] { completedAt.push_back(engine.clock().frameCount()); };
  }
  int CountEqual(float v) const {
    int n = 0;
    for (const Sample& s : samples) n += s.value == v ? 1 : 0;
    return n;
  }

  platform::Engine& engine;
  std::vector<Sample> samples;
  std::vector<long long> completedAt;
};

/// Ease in and out, the default effector's curve.
inline float EaseInOut(float u) { return 3 * u * u - 2 * u * u * u; }

}  // namespace tween_tests
