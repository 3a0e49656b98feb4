// Reading scenes: file text to a started world, for a 1000-object scene made
// in the benchmark (at a real level's density) and for the game's own levels,
// each against its goal. Counters: goal_us (the goal for one read and build)
// and of_goal (the measured time over the goal: at most 1 meets it). The
// world itself is made and destroyed outside the measured time. The goal
// table's row is the text-to-world figure.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>

#include "bench_scenes.h"
#include "content/build_order.h"
#include "content/json_file.h"
#include "content/scene_reader.h"
#include "engine/process_state.h"
#include "game/classes.h"
#include "goals.h"

namespace horde::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSceneGoalUs = 1500;  // 1000 objects read and built
constexpr double kLevelGoalUs = 1000;  // a level with its template files

// Runs `once(world)` per iteration on a fresh world made by `makeWorld`,
// timing only `once`; reports the mean against `goalUs`.
template <class MakeWorld, class Once>
void timed(benchmark::State& state, double goalUs, MakeWorld makeWorld, Once once) {
  double total = 0;
  for (auto _ : state) {
    auto world = makeWorld();
    auto start = Clock::now();
    once(*world);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    benchmark::DoNotOptimize(world->world->objectCount());
  }
  if (state.iterations() == 0) return;
  state.counters["goal_us"] = goalUs;
  state.counters["of_goal"] = total / static_cast<double>(state.iterations()) * 1e6 / goalUs;
}

// ---------------------------------------------------------------- 1000 objects

std::unique_ptr<OurWorld> benchWorld() { return std::make_unique<OurWorld>(); }

void startDocument(const SceneDocument& doc, World& world) {
  buildScene(doc, world);
  world.startStaged();
}

// Text -> document -> started world: what a scene costs the first time.
void BM_SceneTextToWorld(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  std::string text = mixedSceneText(count);
  timed(state, kSceneGoalUs, benchWorld,
        [&](OurWorld& ours) { startDocument(parseSceneDocument(text, "bench"), *ours.world); });
  state.counters["bytes_per_object"] = static_cast<double>(text.size()) / count;
}

// The two halves: text -> document, and document -> started world (what a
// scene costs when its document is kept, as the game keeps each scene's).
void BM_SceneTextToDocument(benchmark::State& state) {
  std::string text = mixedSceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SceneDocument doc = parseSceneDocument(text, "bench");
    benchmark::DoNotOptimize(&doc);
  }
}

// The same text through the reference JSON reader alone (what the fast one
// must read alike): what reading cost before.
void BM_SceneTextToDocumentReference(benchmark::State& state) {
  std::string text = mixedSceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    JsonTree tree = parseJsonTree(text, "bench", JsonTree::Reader::Reference);
    benchmark::DoNotOptimize(&tree);
  }
}

void BM_SceneDocumentToWorld(benchmark::State& state) {
  SceneDocument doc = parseSceneDocument(mixedSceneText(static_cast<int>(state.range(0))), "bench");
  timed(state, kSceneGoalUs, benchWorld, [&](OurWorld& ours) { startDocument(doc, *ours.world); });
}

BENCHMARK(BM_SceneTextToWorld)
    ->Arg(1000)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTextToDocument)
    ->Arg(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTextToDocumentReference)
    ->Arg(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneDocumentToWorld)
    ->Arg(1000)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the game's levels

// Build indices of data/build.json: the first level, the largest level, and
// the shop (the largest scene of all, for scale).
constexpr std::array<int, 3> kLevels{1, 15, 3};

struct GameWorld {
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  std::unique_ptr<World> world;
  explicit GameWorld(const BuildOrder& order) {
    resetProcessState();
    world = std::make_unique<World>(*prefs, gameClasses());
    order.configure(*world);
  }
  ~GameWorld() {
    world.reset();
    resetProcessState();
  }
};

const BuildOrder& gameOrder() {
  static const BuildOrder order(defaultDataDir());
  return order;
}

// The scene's files read from disk, its templates included, and built.
void BM_LevelFilesToWorld(benchmark::State& state) {
  const BuildOrder& order = gameOrder();
  int index = kLevels.at(static_cast<size_t>(state.range(0)));
  const std::string& file = order.entries().at(index).file;
  state.SetLabel(file);
  timed(
      state, kLevelGoalUs, [&] { return std::make_unique<GameWorld>(order); },
      [&](GameWorld& game) {
        SceneDocument doc = readSceneDocument(order.dataDir(), file);
        buildScene(doc, *game.world, &order.assets());
        game.world->startStaged();
      });
}

// The same level built from its kept document.
void BM_LevelDocumentToWorld(benchmark::State& state) {
  const BuildOrder& order = gameOrder();
  int index = kLevels.at(static_cast<size_t>(state.range(0)));
  state.SetLabel(order.entries().at(index).file);
  const SceneDocument& doc = order.document(index);
  timed(
      state, kLevelGoalUs, [&] { return std::make_unique<GameWorld>(order); },
      [&](GameWorld& game) {
        buildScene(doc, *game.world, &order.assets());
        game.world->startStaged();
      });
}

BENCHMARK(BM_LevelFilesToWorld)
    ->DenseRange(0, kLevels.size() - 1)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelDocumentToWorld)
    ->DenseRange(0, kLevels.size() - 1)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

std::vector<GoalRow> sceneReadGoals(const Figures& f) {
  return {atMost(f, "BM_SceneTextToWorld/1000", kSceneGoalUs, "1 000-object scene read and built")};
}
HORDE_GOAL_ROWS(25, sceneReadGoals);

}  // namespace
}  // namespace horde::bench
