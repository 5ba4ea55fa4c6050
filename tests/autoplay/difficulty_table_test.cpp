// The difficulty table: tries add up per level (the first try of a run apart), runs merge, and
// the JSON a run writes reads back the same, while text that is not a table is refused with a
// message that says where.
#include "autoplay/difficulty_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using autoplay::DifficultyTable;

// The tests feed made-up tries from Try() into tables and compare the rows or text with figures
// worked out by hand. Try() books the years lost under one section, and leaves the sections empty
// when none were lost. A table stands for one run until another is merged in, so the order of
// Add() calls matters: a level's first try in a table is its first try of that run.
DifficultyTable::Try Try(int level, bool won, double years, const std::string& where,
                         double seconds = 50) {
  DifficultyTable::Try t;
  t.level = level;
  t.won = won;
  t.yearsLost = years;
  t.seconds = seconds;
  if (years > 0) t.yearsBySection[where] = years;
  return t;
}

TEST(DifficultyTableTest, TriesAddUpPerLevelAndRunsMerge) {
  DifficultyTable run1;
  run1.Add(Try(8, false, 14, "Enemy Pair z100"));
  run1.Add(Try(8, true, 6, "Block Wall z156", 60));
  run1.Add(Try(9, true, 4, "Enemy Pair z100", 62));
  DifficultyTable run2;
  run2.Add(Try(8, true, 2, "Block Wall z156", 58));
  // Level 8 now holds a loss of 14 years and wins costing 6 and 2. Adding run2's try straight to
  // run1 would have left one first try, not two.
  run1.Merge(run2);

  const DifficultyTable::Row& eight = run1.rows().at(8);
  EXPECT_EQ(eight.wins, 2);
  EXPECT_EQ(eight.losses, 1);
  EXPECT_EQ(eight.firstTries, 2) << "one first try per run";
  EXPECT_EQ(eight.firstWins, 1);
  // The mean covers lost tries too: (14 + 6 + 2) / 3.
  EXPECT_DOUBLE_EQ(eight.meanYearsLost(), 22.0 / 3.0);
  // (60 + 58) / 2; the lost try's default 50 seconds stay out.
  EXPECT_DOUBLE_EQ(eight.meanWonSeconds(), 59.0) << "only the won tries are timed";
  EXPECT_DOUBLE_EQ(eight.yearsBySection.at("Block Wall z156"), 8.0);
  EXPECT_EQ(run1.rows().at(9).firstWins, 1);

  const std::string text = run1.Text();
  // Section means divide by all three tries: 14 / 3 is 4.7 and 8 / 3 is 2.7.
  EXPECT_NE(text.find("Enemy Pair z100 4.7, Block Wall z156 2.7"), std::string::npos) << text;
}

TEST(DifficultyTableTest, TheJsonReadsBackAndBadTextIsRefused) {
  DifficultyTable t;
  t.Add(Try(3, false, 12.5, "Obstacle Slalom z26"));
  t.Add(Try(3, true, 1, "First Block z5"));
  DifficultyTable back;
  std::string error;
  ASSERT_TRUE(DifficultyTable::FromJson(t.ToJson(), back, error)) << error;
  EXPECT_EQ(back.Text(), t.Text());
  EXPECT_EQ(back.ToJson(), t.ToJson());

  const struct {
    const char* text;
    const char* says;
  } bad[] = {
      {"", "not a difficulty table"},
      {"[1, 2]", "not a difficulty table"},
      {R"({"difficulty": [{"level": 1}]})", "/difficulty/0"},
      {R"({"difficulty": [{"level": 1, "wins": "2", "losses": 0, "firstTries": 1,
          "firstWins": 1, "yearsLost": 0, "wonSeconds": 0, "yearsBySection": {}}]})",
       "/difficulty/0"},
      {R"({"difficulty": [{"level": 1, "wins": 1, "losses": 0, "firstTries": 1,
          "firstWins": 3, "yearsLost": 0, "wonSeconds": 0, "yearsBySection": {}}]})",
       "out of range"},
  };
  for (const auto& b : bad) {
    // Starting from a filled table exposes a reader that clears or half fills its output before
    // refusing.
    DifficultyTable kept = t;
    error.clear();
    EXPECT_FALSE(DifficultyTable::FromJson(b.text, kept, error)) << b.text;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_EQ(kept.ToJson(), t.ToJson()) << "a refused text changes nothing";
  }
}

}  // namespace
