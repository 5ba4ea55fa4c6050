// DifficultyTable: how hard each level played, over one run or many merged: per shown level the
// wins and losses (every try, and the first try of each run apart), the years lost, where along
// the track they were lost (by section), and the game time of the won tries. It is plain data:
// level design tools read the rows directly; runs in parallel processes save theirs as JSON and
// one merge prints the table.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace autoplay {

class DifficultyTable {
 public:
  /// One try of a level: from the tap to its ending.
  struct Try {
    int level = 0;  // the level number shown
    bool won = false;
    double yearsLost = 0;
    double seconds = 0;  // game time from the tap to the ending
    std::map<std::string, double> yearsBySection;
  };

  struct Row {
    int level = 0;
    int wins = 0;
    int losses = 0;
    int firstTries = 0;     // runs that reached the level
    int firstWins = 0;      // of those, the ones won at the first try
    double yearsLost = 0;   // over every try
    double wonSeconds = 0;  // summed over the won tries
    std::map<std::string, double> yearsBySection;

    int tries() const { return wins + losses; }
    double meanYearsLost() const { return tries() > 0 ? yearsLost / tries() : 0.0; }
    double meanWonSeconds() const { return wins > 0 ? wonSeconds / wins : 0.0; }
  };

  /// Adds one try; the first try of a level in this table's run counts as its first try.
  void Add(const Try& t);
  /// Adds every row of `other` (another run) to this table's.
  void Merge(const DifficultyTable& other);

  /// Rows by level, lowest first.
  const std::map<int, Row>& rows() const { return rows_; }

  /// The table as text, one line per level, with the three sections that cost most years.
  std::string Text() const;
  std::string ToJson() const;
  /// False with `error` set for text that is not a table this class wrote.
  static bool FromJson(const std::string& text, DifficultyTable& out, std::string& error);

 private:
  std::map<int, Row> rows_;
};

}  // namespace autoplay
