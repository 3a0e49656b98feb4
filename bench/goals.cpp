/*
 * Turns benchmark figures into the printed goals table. Row functions register themselves through
 * GoalRowsAdder during static initialization; printGoals later sorts them, calls them with the
 * Figures and appends the rows it was given, such as those from readGoalRows. The builders
 * versusRaw, flat and atMost leave a value empty when its benchmark did not run, and that
 * emptiness travels through the optionals until printGoals counts the row as not measured.
 */
#include "goals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace horde::bench {
namespace {

// A static inside a function is built on first use, so adders in other source files can register
// whatever order their static objects are initialized in.
std::vector<std::pair<int, GoalRowsFn>>& groups() {
  static std::vector<std::pair<int, GoalRowsFn>> g;
  return g;
}

// A figure in at most 9 characters, with as many digits as it has meaning.
std::string number(std::optional<double> v) {
  if (!v) return "-";
  char buf[32];
  double a = *v < 0 ? -*v : *v;
  const char* format = a >= 1000 ? "%.0f" : a >= 100 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f";
  // Three decimals would print 0.0004 as 0.000. Zero itself is excluded and stays 0.000.
  if (a > 0 && a < 0.01) format = "%.2g";
  std::snprintf(buf, sizeof buf, format, *v);
  return buf;
}

constexpr int kFigureWidth = 62;  // a row within 100 columns

}  // namespace

std::optional<double> Figures::time(const std::string& key) const {
  auto it = runs_.find(key);
  if (it == runs_.end() || it->second.empty()) return std::nullopt;
  double least = it->second.front().microseconds;
  for (const Run& r : it->second) least = std::min(least, r.microseconds);
  return least;
}

// Rounds without the counter are skipped; the result is empty only if no round has it.
std::optional<double> Figures::least(const std::string& key, const std::string& counter) const {
  std::optional<double> out;
  if (auto it = runs_.find(key); it != runs_.end())
    for (const Run& r : it->second)
      if (auto c = r.counters.find(counter); c != r.counters.end())
        out = out ? std::min(*out, c->second) : c->second;
  return out;
}

// Takes the worst round, so for a counter such as "differ" a single bad round is enough to show.
std::optional<double> Figures::most(const std::string& key, const std::string& counter) const {
  std::optional<double> out;
  if (auto it = runs_.find(key); it != runs_.end())
    for (const Run& r : it->second)
      if (auto c = r.counters.find(counter); c != r.counters.end())
        out = out ? std::max(*out, c->second) : c->second;
  return out;
}

GoalRowsAdder::GoalRowsAdder(int order, GoalRowsFn rows) { groups().emplace_back(order, rows); }

// An unreadable file gives no rows, only a message. Empty lines are passed over but still counted,
// so reported line numbers match the file.
std::vector<GoalRow> readGoalRows(const std::string& file) {
  std::vector<GoalRow> rows;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "horde_bench: %s: cannot read the goal rows\n", file.c_str());
    return rows;
  }
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    // The text after the last tab is added even when empty, so a row with a blank "met" still has
    // six fields.
    f.push_back(line.substr(start));
    // Accepts a field only if all of it is a number: "1.5x", "-" and an empty field give no value.
    auto num = [](const std::string& s) -> std::optional<double> {
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      if (s.empty() || *end) return std::nullopt;
      return v;
    };
    if (f.size() != 6 || (f[5] != "yes" && f[5] != "no" && !f[5].empty())) {
      std::fprintf(stderr,
                   "horde_bench: %s:%d: expected six tab-separated fields (figure, ours, anchor, "
                   "ratio, goal, met), skipped\n",
                   file.c_str(), n);
      continue;
    }
    // The file has ratio before goal while GoalRow has goal first, hence f[4] before f[3].
    GoalRow r{f[0], num(f[1]), num(f[2]), num(f[4]), num(f[3]), std::nullopt};
    if (!f[5].empty()) r.met = f[5] == "yes";
    rows.push_back(std::move(r));
  }
  return rows;
}

// Fills in missing ratios and verdicts, prints the measured rows and returns how many missed their
// goal. Rows without a verdict count as neither met nor missed.
int printGoals(const Figures& figures, const std::vector<GoalRow>& extra, bool colour) {
  std::vector<std::pair<int, GoalRowsFn>> sorted = groups();
  // Stable, so groups with equal order stay as registered. It sorts a copy and leaves the registry
  // alone.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GoalRow> rows;
  for (const auto& [order, fn] : sorted)
    for (GoalRow& r : fn(figures)) rows.push_back(std::move(r));
  rows.insert(rows.end(), extra.begin(), extra.end());

  std::printf("Goals: each figure the least of %d interleaved round%s; ratio = ours / anchor\n",
              figures.rounds(), figures.rounds() == 1 ? "" : "s");
  std::printf(
      "anchor: raw Box2D doing the same work, the same path at its smallest size,\n"
      "        or the limit; goal: the largest ratio that meets it\n\n");
  std::printf("%-*s %8s %8s %6s %6s  %s\n", kFigureWidth, "figure", "ours", "anchor", "ratio",
              "goal", "met");
  int met = 0, missed = 0, unmeasured = 0;
  for (GoalRow& r : rows) {
    // Values already set are kept, which lets a file or versusRaw decide them. Otherwise 12
    // against 10 gives 1.2, which meets a goal of 1.5 but not 1.1; a ratio equal to the goal meets
    // it. An anchor of 0 yields no ratio.
    if (!r.ratio && r.ours && r.anchor && *r.anchor > 0) r.ratio = *r.ours / *r.anchor;
    if (!r.met && r.ratio && r.goal) r.met = *r.ratio <= *r.goal;
    if (!r.ratio) {
      ++unmeasured;
      continue;
    }
    const char* verdict = !r.met ? "" : *r.met ? "yes" : "NO";
    const char* on = "";
    const char* off = "";
    if (colour && r.met) {
      on = *r.met ? "\033[32m" : "\033[31m";
      off = "\033[0m";
    }
    std::string goal = r.goal ? number(r.goal) : "-";
    // The width is passed twice: once to pad short names, once to cut long ones, so the columns
    // stay aligned.
    std::printf("%-*.*s %8s %8s %6.3f %6s  %s%s%s\n", kFigureWidth, kFigureWidth, r.figure.c_str(),
                number(r.ours).c_str(), number(r.anchor).c_str(), *r.ratio, goal.c_str(), on,
                verdict, off);
    if (r.met) *r.met ? ++met : ++missed;
  }
  std::printf("\n%d of %d goals met", met, met + missed);
  if (unmeasured) std::printf("; %d not measured in this run (filtered out)", unmeasured);
  std::printf("\n");
  std::fflush(stdout);
  return missed;
}

GoalRow versusRaw(const Figures& f, const std::string& key, const std::string& what, double goal) {
  GoalRow r{what + ", us a frame", f.least(key, "ours_us"), f.least(key, "raw_us"), goal, {}, {}};
  // Every position the same as raw Box2D's, else the comparison is void.
  if (auto differ = f.most(key, "differ"); differ && *differ > 0) {
    r.figure = what + ": positions differ from raw";
    if (r.ours && r.anchor && *r.anchor > 0) r.ratio = *r.ours / *r.anchor;
    // Set here so that printGoals does not derive a verdict from the ratio; a fast run with wrong
    // positions still fails.
    r.met = false;
  }
  return r;
}

// If 100 objects take 50 us and 1000 take 600, the costs per object are 0.5 and 0.6 and the ratio
// 1.2; without perObject it is 12.
GoalRow flat(const Figures& f, const std::string& bench, int smallest, int largest,
             const std::string& what, std::optional<double> goal, bool perObject,
             const std::string& counter) {
  auto at = [&](int n) -> std::optional<double> {
    std::string key = bench + "/" + std::to_string(n);
    auto t = counter.empty() ? f.time(key) : f.least(key, counter);
    if (!t) return std::nullopt;
    return perObject ? *t / n : *t;
  };
  std::string unit = perObject ? "us/obj" : "us";
  return {what + ", " + unit + " " + std::to_string(largest) + " vs " + std::to_string(smallest),
          at(largest),
          at(smallest),
          goal,
          {},
          {}};
}

// The limit serves as anchor with a goal of 1: 15 us against 20 gives 0.75 and passes. Without a
// time the anchor is left empty as well.
GoalRow atMost(const Figures& f, const std::string& key, double limitUs, const std::string& what) {
  auto t = f.time(key);
  return {what + ", us", t, t ? std::optional<double>(limitUs) : std::nullopt, 1.0, {}, {}};
}

}  // namespace horde::bench
