/*
 * Gathers timings while Google Benchmark runs and prints them as ratios afterwards. The library
 * hands finished runs to ReportRuns, which fills the map and then prints the usual table.
 * RunBenchmarks calls `after` once the runs are done, when the map is complete.
 */
#include "support/times_reporter.h"

#include <cstdio>

namespace bench_support {

void TimesReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
    std::string name = r.benchmark_name();
    // Without the suffix, find gives npos and substr keeps the whole name; "BM_X/8/iterations:100"
    // is stored as "BM_X/8".
    seconds_[name.substr(0, name.find("/iterations:"))] = r.GetAdjustedRealTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

void TimesReporter::PrintRatiosByArgument(const char* title, const std::string& rows,
                                          const std::string& baseline, int nameWidth) const {
  std::printf("\n%s\n", title);
  for (const auto& [name, t] : seconds_) {
    const auto slash = name.find('/');
    if (slash == std::string::npos || name.rfind(baseline, 0) == 0) continue;
    if (!rows.empty() && name.rfind(rows, 0) != 0) continue;
    // The argument part carries over: "BM_X/64" looks up baseline + "/64", and times of 3 and 2
    // print 1.50x.
    auto base = seconds_.find(baseline + name.substr(slash));
    if (base == seconds_.end() || base->second <= 0) continue;
    std::printf("  %-*s %6.2fx\n", nameWidth, name.c_str(), t / base->second);
  }
}

int RunBenchmarks(int argc, char** argv, TimesReporter& reporter,
                  const std::function<void()>& after) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (after) after();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
