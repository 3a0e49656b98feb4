// The goals table horde_bench prints first: one row per goal, each figure the
// least of several interleaved rounds of every benchmark (the least is what
// noise adds least to, so a verdict does not flip from run to run).
//
// Adding rows:
// - in this program: a function from the figures to rows, registered with
//   HORDE_GOAL_ROWS(order, function) in the benchmark's own file (see
//   goals.cpp for the engine's rows; `order` sorts the groups);
// - from another program: a file of rows, one per line, six fields separated
//   by tabs (figure, ours, anchor, ratio, goal, met: "yes", "no" or empty),
//   given as --goal-rows=FILE; ratio and goal are numbers, goal the largest
//   ratio that meets it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace horde::bench {

// Every benchmark's figures, per round.
class Figures {
 public:
  // Iteration time in microseconds, the least over the rounds.
  std::optional<double> time(const std::string& key) const;
  // A counter, the least (or the greatest) over the rounds.
  std::optional<double> least(const std::string& key, const std::string& counter) const;
  std::optional<double> most(const std::string& key, const std::string& counter) const;
  int rounds() const { return rounds_; }

  // Filled by the reporter.
  struct Run {
    double microseconds = 0;
    std::map<std::string, double> counters;
  };
  void add(const std::string& key, Run run) { runs_[key].push_back(std::move(run)); }
  void endRound() { ++rounds_; }

 private:
  std::map<std::string, std::vector<Run>> runs_;  // "BM_Name/args"
  int rounds_ = 0;
};

// One goal: our figure against its anchor (raw Box2D doing the same work,
// the same path at its smallest size, or a limit), the ratio of the two,
// and the largest ratio that meets the goal.
struct GoalRow {
  std::string figure;  // what is measured, with its unit
  std::optional<double> ours, anchor;
  std::optional<double> goal;  // ratio at most this
  // Set for rows from elsewhere; else ours / anchor.
  std::optional<double> ratio;
  std::optional<bool> met;
};

using GoalRowsFn = std::vector<GoalRow> (*)(const Figures&);

struct GoalRowsAdder {
  GoalRowsAdder(int order, GoalRowsFn rows);
};
#define HORDE_GOAL_ROWS_NAME2(line) goalRowsAdder##line
#define HORDE_GOAL_ROWS_NAME(line) HORDE_GOAL_ROWS_NAME2(line)
#define HORDE_GOAL_ROWS(order, fn) \
  static const ::horde::bench::GoalRowsAdder HORDE_GOAL_ROWS_NAME(__LINE__)(order, fn)

// Rows read from a --goal-rows file; a line that is not six tab-separated
// fields is reported on stderr with its file and line, and skipped.
std::vector<GoalRow> readGoalRows(const std::string& file);

// The whole table: every registered group's rows, then `extra`. Colour only
// when `colour`. Returns the number of goals not met.
int printGoals(const Figures& figures, const std::vector<GoalRow>& extra, bool colour);

// Rows of the usual kinds.
// Raw Box2D and our frame stepped alternately in one benchmark, which sets
// the counters ours_us, raw_us (and differ: positions that differ).
GoalRow versusRaw(const Figures& f, const std::string& key, const std::string& what, double goal);
// A path at its smallest and largest size: cost per object (or the cost
// itself when !perObject) at the largest over that at the smallest. The
// cost is the iteration time, or the counter `counter` (in microseconds)
// when one is named; no goal (nullopt) shows the ratio for information.
GoalRow flat(const Figures& f, const std::string& bench, int smallest, int largest,
             const std::string& what, std::optional<double> goal, bool perObject = true,
             const std::string& counter = {});
// A time against a limit in microseconds.
GoalRow atMost(const Figures& f, const std::string& key, double limitUs, const std::string& what);

}  // namespace horde::bench
