// TimesReporter: the console report that also keeps each row's real time per iteration by name,
// so a benchmark can print its ratios against a baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  TimesReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;

  /// Seconds per iteration by row name (a fixed "/iterations:N" suffix left out); rows that
  /// failed are not kept.
  const std::map<std::string, double>& times() const { return seconds_; }

  /// Under `title`, each row `rows`/<arg> (every row but the baseline's when `rows` is empty) as a
  /// multiple of `baseline`/<arg>, the baseline at the same argument.
  void PrintRatiosByArgument(const char* title, const std::string& rows,
                             const std::string& baseline, int nameWidth) const;

 private:
  std::map<std::string, double> seconds_;
};

/// Runs the benchmarks the command line selects through `reporter`, then `after` (which prints
/// the ratios); the exit code of a benchmark program.
int RunBenchmarks(int argc, char** argv, TimesReporter& reporter,
                  const std::function<void()>& after);

}  // namespace bench_support
