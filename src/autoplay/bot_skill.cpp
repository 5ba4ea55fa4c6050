#include "autoplay/bot_skill.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

BotSkill::BotSkill(float skill, uint64_t seed)
    : skill_(std::isfinite(skill) ? std::clamp(skill, 0.0f, 1.0f) : 1.0f), rng_(seed) {}

float BotSkill::Uniform() {
  // The generator's bits, not a library distribution: the same on every standard library.
  return static_cast<float>(rng_() >> 40) / static_cast<float>(1u << 24);
}

void BotSkill::Reset() {
  seen_.clear();
  holding_ = false;
  missFrames_ = errorFrames_ = 0;
  error_ = 0;
}

float BotSkill::SwipePace() const { return kLeastSwipePace + (1.0f - kLeastSwipePace) * skill_; }

float BotSkill::Aim(float wantedX) {
  if (perfect()) return wantedX;
  const float lack = 1.0f - skill_;

  // Reaction: act on what was seen a reaction time ago.
  const auto delay = static_cast<size_t>(std::lround(lack * kMostReactionFrames));
  seen_.push_back(wantedX);
  while (seen_.size() > delay + 1) seen_.pop_front();
  const float seen = seen_.front();

  // A new decision may be missed for a while: the old aim holds.
  if (missFrames_ > 0) {
    --missFrames_;
  } else if (!holding_ || std::fabs(seen - held_) > kDecisionUnits) {
    const float draw = Uniform();
    if (holding_ && draw < lack * kMostMissChance) {
      missFrames_ = kMissFrames;
    } else {
      held_ = seen;
      holding_ = true;
    }
  } else {
    held_ = seen;
  }

  // Aiming error: a steady offset, redrawn now and then.
  if (errorFrames_ <= 0) {
    const float draw = Uniform();
    error_ = (draw * 2.0f - 1.0f) * lack * kMostAimErrorUnits;
    errorFrames_ = kAimHoldFrames;
  }
  --errorFrames_;
  return held_ + error_;
}

}  // namespace autoplay
