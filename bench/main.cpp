// Runs every benchmark in several interleaved rounds (all of them once, then
// all again ...), writes Google Benchmark's own rows to a log and prints the
// goals table (goals.h). Options besides Google Benchmark's:
//   --rounds=N        rounds (default 3); once-only benchmarks (the soak) run
//                     in the first round alone
//   --log=FILE        where the raw rows go (default horde_bench.log)
//   --goal-rows=FILE  rows measured by another program (goals.h), repeatable
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "goals.h"

namespace {

using horde::bench::Figures;

// Google Benchmark's console rows into the log; each run's figure kept.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(Figures& figures) : ConsoleReporter(OO_Tabular), figures_(figures) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // Repetitions reported as aggregates only: the median stands for them.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      Figures::Run run;
      run.microseconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
      for (const auto& [name, counter] : r.counters) run.counters[name] = counter.value;
      figures_.add(r.run_name.function_name + "/" + r.run_name.args, std::move(run));
    }
  }

 private:
  Figures& figures_;
};

// Takes `--name=value` out of argv.
bool takeOption(int& argc, char** argv, int& i, const char* name, std::string& value) {
  size_t n = std::strlen(name);
  if (std::strncmp(argv[i], name, n) != 0 || argv[i][n] != '=') return false;
  value = argv[i] + n + 1;
  for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
  --argc;
  --i;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  std::string logPath = "horde_bench.log";
  std::vector<std::string> rowFiles;
  for (int i = 1; i < argc; ++i) {
    std::string v;
    if (takeOption(argc, argv, i, "--rounds", v)) {
      rounds = std::atoi(v.c_str());
      if (rounds < 1) {
        std::fprintf(stderr, "horde_bench: --rounds=%s: expected a whole number from 1\n",
                     v.c_str());
        return 2;
      }
    } else if (takeOption(argc, argv, i, "--log", v)) {
      logPath = v;
    } else if (takeOption(argc, argv, i, "--goal-rows", v)) {
      rowFiles.push_back(v);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  std::ofstream log(logPath);
  if (!log) {
    std::fprintf(stderr, "horde_bench: %s: cannot write the log\n", logPath.c_str());
    return 2;
  }
  Figures figures;
  Collector collector(figures);
  collector.SetOutputStream(&log);
  collector.SetErrorStream(&log);
  // The soak plays an hour of game time: once is enough. A filter asked for
  // is used as it stands in every round.
  std::string filter = benchmark::GetBenchmarkFilter();
  bool everything = filter.empty() || filter == "." || filter == "all";
  for (int round = 1; round <= rounds; ++round) {
    std::fprintf(stderr, "horde_bench: round %d of %d\n", round, rounds);
    log << "---- round " << round << " of " << rounds << "\n";
    benchmark::RunSpecifiedBenchmarks(&collector, round > 1 && everything ? "-Soak" : filter);
    figures.endRound();
  }
  log.flush();

  std::vector<horde::bench::GoalRow> extra;
  for (const std::string& f : rowFiles) {
    auto rows = horde::bench::readGoalRows(f);
    extra.insert(extra.end(), rows.begin(), rows.end());
  }
  horde::bench::printGoals(figures, extra, isatty(STDOUT_FILENO) != 0);
  std::printf("Google Benchmark's rows: %s\n", logPath.c_str());
  benchmark::Shutdown();
  return 0;
}
