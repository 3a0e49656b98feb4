// Runs the benchmarks with the usual Google Benchmark output, then prints
// one table: each scene's create and step times, our step against raw
// Box2D's, and the goals with whether they are met.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Figure {
  double microseconds = 0;  // per iteration
  std::map<std::string, double> counters;
  bool median = false;
};

// Console output as usual; keeps each benchmark's figure (the median when
// there are repetitions, else the run itself) for the table.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      bool median = r.run_type == Run::RT_Aggregate;
      if (median && r.aggregate_name != "median") continue;
      std::string key = r.run_name.function_name + "/" + r.run_name.args;
      Figure& f = figures[key];
      if (f.median && !median) continue;
      f.median = median;
      f.microseconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
      f.counters.clear();
      for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
    }
  }
  std::map<std::string, Figure> figures;
};

std::optional<double> time(const Collector& c, const std::string& key) {
  auto it = c.figures.find(key);
  if (it == c.figures.end()) return std::nullopt;
  return it->second.microseconds;
}

std::optional<double> counter(const Collector& c, const std::string& key, const std::string& name) {
  auto it = c.figures.find(key);
  if (it == c.figures.end()) return std::nullopt;
  auto ct = it->second.counters.find(name);
  if (ct == it->second.counters.end()) return std::nullopt;
  return ct->second;
}

std::string cell(std::optional<double> v, const char* format = "%.1f") {
  if (!v) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, format, *v);
  return buf;
}

// One line of the goals table: what is asked, the figure measured, its
// ratio to what is compared against, and whether the goal is met.
struct Row {
  std::string goal;
  std::string measured;  // with its unit
  std::optional<double> ratio;
  std::optional<bool> met;
};

// Flat: per object at 20x within this factor of per object at 1x. A path
// that grows with the square of its size shows 20 here; what is left of a
// linear one is the cache, as 20x the objects no longer fit in L2.
constexpr double kFlat = 2.0;

// Raw Box2D and our frame stepped side by side: ours/raw <= 1.05, and the
// same positions.
Row versusRaw(const Collector& c, const std::string& bench, const std::string& what) {
  Row r{"frame <= 1.05 x raw Box2D, " + what, "-", std::nullopt, std::nullopt};
  auto ours = counter(c, bench, "ours_us"), raw = counter(c, bench, "raw_us");
  auto ratio = counter(c, bench, "ratio"), differ = counter(c, bench, "differ");
  if (!ours || !raw || !ratio) return r;
  r.measured = cell(*ours, "%.0f") + " us vs " + cell(*raw, "%.0f") + " us";
  if (differ && *differ > 0) r.measured += ", " + cell(*differ, "%.0f") + " positions differ";
  r.ratio = ratio;
  r.met = *ratio <= 1.05 && (!differ || *differ == 0);
  return r;
}

// A path measured at 1x, 5x and 20x: the cost per object must stay flat.
// `perObject` false: the cost itself must stay flat as the scene grows.
Row flat(const Collector& c, const std::string& bench, int base, const std::string& what,
         bool perObject = true) {
  Row r{what + (perObject ? ": cost per object flat" : ": cost flat as objects grow"), "-",
        std::nullopt, std::nullopt};
  std::optional<double> per[3];
  int sizes[3] = {base, 5 * base, 20 * base};
  for (int k = 0; k < 3; ++k)
    if (auto t = time(c, bench + "/" + std::to_string(sizes[k])))
      per[k] = perObject ? *t / sizes[k] : *t;
  if (!per[0] || !per[2]) return r;
  const char* unit = perObject ? " us/object" : " us";
  const char* format = perObject ? "%.3f" : "%.1f";
  r.measured = cell(per[0], format) + " / " + cell(per[1], format) + " / " + cell(per[2], format) +
               unit + " at " + std::to_string(sizes[0]) + "/" + std::to_string(sizes[1]) + "/" +
               std::to_string(sizes[2]);
  r.ratio = *per[2] / *per[0];
  r.met = *r.ratio <= kFlat;
  return r;
}

// A time with an upper bound.
Row atMost(const Collector& c, const std::string& bench, double limitUs, const std::string& what) {
  Row r{what, "-", std::nullopt, std::nullopt};
  auto t = time(c, bench);
  if (!t) return r;
  r.measured = cell(*t, "%.1f") + " us";
  r.ratio = *t / limitUs;
  r.met = *t <= limitUs;
  return r;
}

// A figure shown for reference, no goal of its own.
Row info(const std::string& what, std::optional<double> v, const std::string& unit,
         const char* format = "%.1f") {
  return {what, v ? cell(v, format) + unit : "-", std::nullopt, std::nullopt};
}

std::optional<double> perObject(std::optional<double> t, double n) {
  if (!t) return std::nullopt;
  return *t / n;
}

void printTable(const Collector& c) {
  std::vector<Row> rows{
      versusRaw(c, "BM_Step/1000", "1000 trigger bodies"),
      versusRaw(c, "BM_Step/2500", "2500 trigger bodies"),
      versusRaw(c, "BM_Ground/1000", "1000 boxes on a ground (solid)"),
      versusRaw(c, "BM_Ground/2500", "2500 boxes on a ground (solid)"),
      flat(c, "BM_BodyStorm", 250, "bodies created+destroyed in a frame"),
      flat(c, "BM_StartMany", 250, "objects started+destroyed in a frame"),
      flat(c, "BM_CopyTree", 250, "one big template copied+destroyed"),
      flat(c, "BM_RoutineWake", 1000, "routines waking in one frame"),
      flat(c, "BM_RoutineStart", 1000, "routines started in one frame"),
      flat(c, "BM_TagLookup", 1000, "findByTag by every object in a frame"),
      flat(c, "BM_Labels", 1000, "labels changing in one frame"),
      flat(c, "BM_DestroyDeep", 100, "destroying a deep chain"),
      flat(c, "BM_DestroyWide", 1000, "destroying many children one by one"),
      flat(c, "BM_DeepLoad", 100, "building a deep chain, reading positions"),
      flat(c, "BM_InputKey", 1000, "a key press and release", false),
      atMost(c, "BM_CrowdFrame/200", 20, "frame of 200 behaviours < 20 us"),
      atMost(c, "BM_SceneRead/1000", 3000, "1000-object scene read+built <= 3 ms"),
      atMost(c, "BM_RealLevel/", 1000, "real level (Level) read+built <= 1 ms"),
      info("  scene text density", counter(c, "BM_SceneRead/1000", "bytes_per_object"), " B/object",
           "%.0f"),
      info("  of which: text to the scene tree", time(c, "BM_SceneTextToDocument/1000"), " us"),
      info("  of which: build + start", time(c, "BM_SceneDocumentToWorld/1000"), " us"),
      info("frame of the 1000-object scene", time(c, "BM_SceneFrame/1000"), " us"),
      info("state dump of the 1000-object scene", perObject(time(c, "BM_Dump/1000"), 1000),
           " us/object", "%.2f"),
  };

  std::printf("\nHorde goals: each figure measured in this run (medians where repeated)\n");
  std::printf(
      "ratio: ours/raw Box2D; per object at 20x / at 1x (flat: <= %.1f, quadratic: 20);\n"
      "       or measured/limit\n\n",
      kFlat);
  std::printf("%-52s %-52s %8s  %s\n", "goal", "measured", "ratio", "met");
  int met = 0, goals = 0;
  for (const Row& r : rows) {
    std::string m = r.met ? (*r.met ? "yes" : "NO") : "";
    if (r.met) {
      ++goals;
      met += *r.met;
    }
    std::printf("%-52s %-52s %8s  %s\n", r.goal.c_str(), r.measured.c_str(),
                cell(r.ratio, "%.3f").c_str(), m.c_str());
  }
  std::printf("\n%d of %d goals met\n", met, goals);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  printTable(collector);
  benchmark::Shutdown();
  return 0;
}
