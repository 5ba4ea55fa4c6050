// BotSkill: how well the bot plays, from 0 (a first-time player) to 1 (every decision at once
// and exact). Below 1 it sees the track a reaction time late, aims a little beside where it
// means to go, swipes slower, and now and then takes a new decision late or not at all. Its
// draws come from its own generator seeded with the run's seed, so a skill-1 bot draws nothing
// and plays exactly as before, and one seed and skill always play the same game.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace autoplay {

class BotSkill {
 public:
  /// Longest reaction time, at skill 0, in frames of 1/60 s.
  static constexpr int kMostReactionFrames = 24;
  /// Largest aiming error at skill 0, in world units either side.
  static constexpr float kMostAimErrorUnits = 0.9f;
  /// Frames an aiming error holds before a new one is drawn.
  static constexpr int kAimHoldFrames = 40;
  /// Chance at skill 0 that a new decision is missed, and how long a miss lasts.
  static constexpr float kMostMissChance = 0.5f;
  static constexpr int kMissFrames = 45;
  /// A change of aim larger than this, in world units, is a new decision.
  static constexpr float kDecisionUnits = 0.8f;
  /// Swipe pace at skill 0, as a fraction of the perfect bot's.
  static constexpr float kLeastSwipePace = 0.45f;

  /// `skill` is clamped to [0, 1].
  BotSkill(float skill, uint64_t seed);

  float skill() const { return skill_; }
  bool perfect() const { return skill_ >= 1.0f; }

  /// The x the bot heads for this frame, given the x it would choose now with perfect play.
  /// Call once per steering frame.
  float Aim(float wantedX);
  /// The fraction of the perfect bot's swipe pace this bot swipes at.
  float SwipePace() const;
  /// Forgets what it saw: a new level starts.
  void Reset();

 private:
  float Uniform();  // in [0, 1), from the bot's own generator

  float skill_;
  std::mt19937_64 rng_;
  std::deque<float> seen_;  // wanted x of the last frames, oldest first
  float held_ = 0;          // the aim it follows
  bool holding_ = false;
  int missFrames_ = 0;  // frames left of a missed decision
  float error_ = 0;
  int errorFrames_ = 0;
};

}  // namespace autoplay
