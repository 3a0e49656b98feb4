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

struct Row {
  std::string scene;
  std::optional<double> create, step, ratio;
  std::string goal;
  std::optional<bool> met;
};

void printTable(const Collector& c) {
  std::vector<Row> rows;
  for (const char* n : {"100", "1000", "5000"}) {
    std::string step = std::string("BM_Step/") + n;
    rows.push_back({std::string("raw Box2D, ") + n + " trigger bodies",
                    time(c, std::string("BM_RawCreate/") + n), counter(c, step, "raw_us"),
                    std::nullopt, "", std::nullopt});
    Row ours{std::string("our frame, ") + n + " trigger bodies",
             time(c, std::string("BM_OursCreate/") + n),
             counter(c, step, "ours_us"),
             counter(c, step, "ratio"),
             "",
             std::nullopt};
    if (std::string(n) == "1000") {
      ours.goal = "step <= 1.2 x raw (aim 1.05)";
      if (ours.ratio) ours.met = *ours.ratio <= 1.2;
    }
    rows.push_back(ours);
  }
  Row crowd{"200 behaviours, no bodies",
            time(c, "BM_CrowdCreate/200"),
            time(c, "BM_CrowdFrame/200"),
            std::nullopt,
            "step < 20 us",
            std::nullopt};
  if (crowd.step) crowd.met = *crowd.step < 20;
  rows.push_back(crowd);
  Row scene{"scene of 1000 objects from text",
            time(c, "BM_SceneRead/1000"),
            time(c, "BM_SceneFrame/1000"),
            std::nullopt,
            "create < 5000 us",
            std::nullopt};
  if (scene.create) scene.met = *scene.create < 5000;
  rows.push_back(scene);
  rows.push_back({"  of which: parse the text", time(c, "BM_SceneParse/1000"), std::nullopt,
                  std::nullopt, "", std::nullopt});
  rows.push_back({"    floor: the tokenizer alone", time(c, "BM_SceneTokens/1000"), std::nullopt,
                  std::nullopt, "", std::nullopt});
  rows.push_back({"  of which: build + start", time(c, "BM_SceneBuild/1000"), std::nullopt,
                  std::nullopt, "", std::nullopt});

  std::printf("\nHorde benchmarks: times per operation in microseconds (medians where repeated)\n");
  std::printf(
      "create = build the world from nothing (ours: parse + build + start the scene text)\n");
  std::printf("step   = one Box2D step of 0.02 s (raw) / one whole frame with one step (ours)\n\n");
  std::printf("%-34s %12s %12s %9s  %-30s %s\n", "scene", "create us", "step us", "ours/raw",
              "goal", "met");
  for (const Row& r : rows) {
    std::string met = r.met ? (*r.met ? "yes" : "NO") : "";
    std::printf("%-34s %12s %12s %9s  %-30s %s\n", r.scene.c_str(), cell(r.create).c_str(),
                cell(r.step, "%.2f").c_str(), cell(r.ratio, "%.3f").c_str(), r.goal.c_str(),
                met.c_str());
  }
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
