/*
 * Accumulates the results of tries per level and turns them into text or JSON and back. Rows hold
 * sums rather than means, so tables from separate runs can be added field by field and the means
 * worked out only for display. Add takes single tries, Merge takes whole tables, and FromJson
 * rebuilds a table that Merge can take.
 */
#include "autoplay/difficulty_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace autoplay {
namespace {

constexpr size_t kSectionsShown = 3;

}  // namespace

void DifficultyTable::Add(const Try& t) {
  Row& r = rows_[t.level];
  r.level = t.level;
  // Must run before the win or loss is counted below, as tries() is 0 only until then. A loss
  // followed by a win leaves firstTries 1, firstWins 0, wins 1 and losses 1.
  if (r.tries() == 0) {
    r.firstTries = 1;
    r.firstWins = t.won ? 1 : 0;
  }
  (t.won ? r.wins : r.losses) += 1;
  r.yearsLost += t.yearsLost;
  if (t.won) r.wonSeconds += t.seconds;
  for (const auto& [name, years] : t.yearsBySection) r.yearsBySection[name] += years;
}

// First tries add up too: three runs that each reached a level once give firstTries 3. A level
// this table lacks gets a new zeroed row first.
void DifficultyTable::Merge(const DifficultyTable& other) {
  for (const auto& [level, o] : other.rows_) {
    Row& r = rows_[level];
    r.level = level;
    r.wins += o.wins;
    r.losses += o.losses;
    r.firstTries += o.firstTries;
    r.firstWins += o.firstWins;
    r.yearsLost += o.yearsLost;
    r.wonSeconds += o.wonSeconds;
    for (const auto& [name, years] : o.yearsBySection) r.yearsBySection[name] += years;
  }
}

std::string DifficultyTable::Text() const {
  std::string out = fmt::format("{:>5}  {:>11}  {:>4}  {:>6}  {:>10}  {:>8}  {}\n", "level",
                                "first wins", "wins", "losses", "years lost", "won secs",
                                "years lost by section (mean per try, most first)");
  for (const auto& [level, r] : rows_) {
    std::vector<std::pair<std::string, double>> by(r.yearsBySection.begin(),
                                                   r.yearsBySection.end());
    // The map hands sections over in name order, and the stable sort keeps that order between
    // equal losses, so the output is repeatable.
    std::stable_sort(by.begin(), by.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string where;
    // Shows a mean over all tries, won or lost: 30 years over 4 tries prints 7.5. The max with 1
    // avoids dividing by zero for a row with no tries, which FromJson accepts.
    for (size_t i = 0; i < by.size() && i < kSectionsShown; ++i) {
      if (!where.empty()) where += ", ";
      where += fmt::format("{} {:.1f}", by[i].first, by[i].second / std::max(1, r.tries()));
    }
    out += fmt::format("{:>5}  {:>11}  {:>4}  {:>6}  {:>10.1f}  {:>8.1f}  {}\n", level,
                       fmt::format("{}/{}", r.firstWins, r.firstTries), r.wins, r.losses,
                       r.meanYearsLost(), r.meanWonSeconds(), where.empty() ? "-" : where);
  }
  return out;
}

std::string DifficultyTable::ToJson() const {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& [level, r] : rows_) {
    nlohmann::ordered_json by = nlohmann::ordered_json::object();
    for (const auto& [name, years] : r.yearsBySection) by[name] = years;
    rows.push_back({{"level", level},
                    {"wins", r.wins},
                    {"losses", r.losses},
                    {"firstTries", r.firstTries},
                    {"firstWins", r.firstWins},
                    {"yearsLost", r.yearsLost},
                    {"wonSeconds", r.wonSeconds},
                    {"yearsBySection", by}});
  }
  return nlohmann::ordered_json{{"difficulty", rows}}.dump(1) + "\n";
}

bool DifficultyTable::FromJson(const std::string& text, DifficultyTable& out, std::string& error) {
  // The false turns exceptions off: malformed text gives a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("difficulty") ||
      !j["difficulty"].is_array()) {
    error = "not a difficulty table: expected {\"difficulty\": [rows]}";
    return false;
  }
  // Rows are gathered in a local table, so a bad row leaves out as it was.
  DifficultyTable t;
  size_t index = 0;
  for (const auto& row : j["difficulty"]) {
    const std::string place = fmt::format("/difficulty/{}", index++);
    try {
      // at() throws on a missing key and get() on an unfitting type; both land in the catch below,
      // which names the row, such as /difficulty/2 for the third.
      Row r;
      r.level = row.at("level").get<int>();
      r.wins = row.at("wins").get<int>();
      r.losses = row.at("losses").get<int>();
      r.firstTries = row.at("firstTries").get<int>();
      r.firstWins = row.at("firstWins").get<int>();
      r.yearsLost = row.at("yearsLost").get<double>();
      r.wonSeconds = row.at("wonSeconds").get<double>();
      for (const auto& [name, years] : row.at("yearsBySection").items()) {
        r.yearsBySection[name] = years.get<double>();
      }
      // A negative firstTries is caught as well, since firstWins must be at least 0 and no larger
      // than it.
      if (r.wins < 0 || r.losses < 0 || r.firstWins < 0 || r.firstWins > r.firstTries) {
        error = place + ": counts out of range";
        return false;
      }
      // A level that appears twice keeps its last row; the two are not summed.
      t.rows_[r.level] = r;
    } catch (const nlohmann::json::exception& e) {
      error = place + ": " + e.what();
      return false;
    }
  }
  out = std::move(t);
  return true;
}

}  // namespace autoplay
