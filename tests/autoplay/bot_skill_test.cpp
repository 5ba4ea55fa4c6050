// The bot's skill: a perfect bot aims where it means to; a casual one reacts a reaction time
// late, aims within its error of the mark, swipes slower, and plays the same for the same seed.
#include "autoplay/bot_skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using autoplay::BotSkill;

// The aims of `frames` frames of a bot that wants x = 0, then x = 2 from frame `stepAt` on.
std::vector<float> Aims(BotSkill& bot, int frames, int stepAt) {
  std::vector<float> out;
  for (int f = 0; f < frames; ++f) out.push_back(bot.Aim(f < stepAt ? 0.0f : 2.0f));
  return out;
}

TEST(BotSkillTest, APerfectBotAimsExactlyAndAtFullPace) {
  for (float skill : {1.0f, 3.0f}) {
    BotSkill bot(skill, 5);
    EXPECT_TRUE(bot.perfect());
    EXPECT_FLOAT_EQ(bot.SwipePace(), 1.0f);
    for (float x : {0.0f, 2.5f, -3.1f}) EXPECT_EQ(bot.Aim(x), x);
  }
}

TEST(BotSkillTest, ACasualBotIsLateOffItsAimAndSlower) {
  const float skill = 0.3f;
  BotSkill bot(skill, 11);
  EXPECT_LT(bot.SwipePace(), 1.0f);
  EXPECT_GT(bot.SwipePace(), 0.0f);
  const int stepAt = 60;
  const std::vector<float> aims = Aims(bot, 400, stepAt);
  const float most = (1.0f - skill) * BotSkill::kMostAimErrorUnits + 1e-5f;
  const auto delay = static_cast<int>(std::lround((1.0f - skill) * BotSkill::kMostReactionFrames));
  for (int f = 0; f < stepAt + delay; ++f) {
    EXPECT_LE(std::fabs(aims[f]), most) << "frame " << f << ": not yet seen the new aim";
  }
  bool reached = false;
  for (int f = stepAt + delay; f < 400; ++f) reached = reached || std::fabs(aims[f] - 2.0f) <= most;
  EXPECT_TRUE(reached) << "the new aim is taken up, late or missed for a while";
  EXPECT_TRUE(std::fabs(aims.back() - 2.0f) <= most);
}

TEST(BotSkillTest, OneSeedPlaysTheSameAndAnotherDiffers) {
  BotSkill a(0.3f, 7), b(0.3f, 7), c(0.3f, 8);
  const std::vector<float> first = Aims(a, 300, 50);
  EXPECT_EQ(first, Aims(b, 300, 50));
  EXPECT_NE(first, Aims(c, 300, 50));
  a.Reset();
  EXPECT_LE(std::fabs(a.Aim(-1.0f) + 1.0f), 0.7f * BotSkill::kMostAimErrorUnits + 1e-5f)
      << "after a reset it acts on what it sees now, not on the last level";
}

}  // namespace
