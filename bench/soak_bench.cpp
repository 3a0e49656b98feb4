// The soak: the first level and Poni, each played for an hour of game time (HORDE_SOAK_MINUTES
// to change it) by a looping script, with frame time, heap and objects printed at every
// checkpoint. Skip it with --benchmark_filter=-Soak.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "soak.h"

namespace {

void Soak(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const char* asked = std::getenv("HORDE_SOAK_MINUTES");
  const double minutes = asked ? std::atof(asked) : 60;
  std::vector<horde::soak::Checkpoint> checkpoints;
  for (auto _ : state) {
    checkpoints =
        horde::soak::play(scene, minutes, minutes / 12, horde::soak::fightAroundTheStart());
  }
  std::printf("soak of scene %d: game min | frame ms | heap MB | objects | restarts\n", scene);
  for (const auto& c : checkpoints) {
    std::printf("  %8.1f | %8.3f | %7.1f | %7zu | %d\n", c.gameMinutes, c.frameMs, c.heapMb,
                c.objects, c.restarts);
  }
  if (checkpoints.empty()) return;
  state.counters["frame_ms_first"] = checkpoints.front().frameMs;
  state.counters["frame_ms_last"] = checkpoints.back().frameMs;
  state.counters["heap_mb_first"] = checkpoints.front().heapMb;
  state.counters["heap_mb_last"] = checkpoints.back().heapMb;
  state.counters["objects_last"] = static_cast<double>(checkpoints.back().objects);
}

// 1: the first level; 15: Poni.
BENCHMARK(Soak)->Arg(1)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
