// The engine's own costs: a frame of behaviours without bodies, reading
// plus building a scene from its file text (a made-up one of 1000 objects
// and the first real level), and the state dump.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "content/build_order.h"
#include "content/scene_reader.h"
#include "content/state_dump.h"
#include "engine/process_state.h"
#include "game/classes.h"
#include "goals.h"

namespace horde::bench {
namespace {

// Text -> parsed, built and started world (the world itself included).
void loadBenchmark(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto ours = std::make_unique<OurWorld>();
    ours->load(text);
    benchmark::DoNotOptimize(ours->world->objectCount());
    state.PauseTiming();
    ours.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
  if (size_t n = text.empty() ? 0 : static_cast<size_t>(state.range(0)))
    state.counters["bytes_per_object"] = static_cast<double>(text.size()) / static_cast<double>(n);
}

void frameBenchmark(benchmark::State& state, const std::string& text) {
  OurWorld ours;
  ours.load(text);
  for (auto _ : state) ours.frame();
}

void BM_CrowdCreate(benchmark::State& state) {
  loadBenchmark(state, crowdSceneText(static_cast<int>(state.range(0))));
}
void BM_CrowdFrame(benchmark::State& state) {
  frameBenchmark(state, crowdSceneText(static_cast<int>(state.range(0))));
}
void BM_SceneRead(benchmark::State& state) {
  loadBenchmark(state, mixedSceneText(static_cast<int>(state.range(0))));
}
void BM_SceneFrame(benchmark::State& state) {
  frameBenchmark(state, mixedSceneText(static_cast<int>(state.range(0))));
}
// The first level of the game: its file and includes read from the data
// folder, built with the game's classes and started.
void BM_RealLevel(benchmark::State& state) {
  BuildOrder order(HORDE_SOURCE_DATA);
  const std::string file = order.entries().at(1).file;
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  size_t objects = 0;
  for (auto _ : state) {
    resetProcessState();
    auto world = std::make_unique<World>(*prefs, gameClasses());
    order.configure(*world);
    SceneDocument doc = readSceneDocument(order.dataDir(), file);
    buildScene(doc, *world, &order.assets());
    world->startStaged();
    objects = world->objectCount();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  resetProcessState();
  state.counters["objects"] = static_cast<double>(objects);
}
// The state dump of the 1000-object scene, as text.
void BM_Dump(benchmark::State& state) {
  OurWorld ours;
  ours.load(mixedSceneText(static_cast<int>(state.range(0))));
  ours.frame();
  for (auto _ : state) {
    std::string text = dumpWorldText(*ours.world, 1);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["n"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_CrowdCreate)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneRead)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dump)->Arg(1000)->Unit(benchmark::kMicrosecond);

std::vector<GoalRow> engineGoals(const Figures& f) {
  return {
      atMost(f, "BM_CrowdFrame/200", 20, "frame of 200 behaviours"),
      atMost(f, "BM_RealLevel/", 1000, "real level (Level) read+built"),
  };
}
HORDE_GOAL_ROWS(30, engineGoals);

}  // namespace
}  // namespace horde::bench
