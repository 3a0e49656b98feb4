// The soak: every level played for an hour of game time (HORDE_SOAK_MINUTES to change it) by a
// looping script that moves and fires, with frame time, heap and objects printed every game
// minute, and a verdict per level: flat when the frame time and the heap at 5, 30 and 60
// minutes are within 1.5 times the first minute's. Skip it with --benchmark_filter=-Soak.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "soak.h"

namespace {

constexpr double kFlat = 1.5;  // the most a later checkpoint may be of the first minute's

void Soak(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const char* asked = std::getenv("HORDE_SOAK_MINUTES");
  const double minutes = asked ? std::atof(asked) : 60;
  std::vector<horde::soak::Checkpoint> checkpoints;
  for (auto _ : state) {
    checkpoints = horde::soak::play(scene, minutes, 1, horde::soak::fightAroundTheStart());
  }
  if (checkpoints.empty()) return;
  std::printf("soak of scene %d: game min | frame ms | heap MB | objects | restarts\n", scene);
  const horde::soak::Checkpoint& first = checkpoints.front();
  bool flat = true;
  for (const auto& c : checkpoints) {
    int minute = static_cast<int>(c.gameMinutes + 0.5);
    bool judged = minute == 5 || minute == 30 || minute == 60;
    bool within = c.frameMs <= kFlat * first.frameMs && c.heapMb <= kFlat * first.heapMb;
    if (judged) flat = flat && within;
    if (judged || minute == 1)
      std::printf("  %8.1f | %8.3f | %7.1f | %7zu | %d%s\n", c.gameMinutes, c.frameMs, c.heapMb,
                  c.objects, c.restarts,
                  judged && !within ? "  <- over 1.5x the first minute" : "");
  }
  std::printf("soak of scene %d: %s\n", scene,
              flat ? "flat (frame time and heap within 1.5x of the first minute)"
                   : "NOT FLAT (frame time or heap beyond 1.5x of the first minute)");
  state.counters["flat"] = flat ? 1 : 0;
  state.counters["frame_ms_first"] = first.frameMs;
  state.counters["frame_ms_last"] = checkpoints.back().frameMs;
  state.counters["heap_mb_first"] = first.heapMb;
  state.counters["heap_mb_last"] = checkpoints.back().heapMb;
  state.counters["objects_last"] = static_cast<double>(checkpoints.back().objects);
}

// Every level of the build order: Level, Desert, Speed, Oreshek, Community, Knife, Small,
// Winter, Poni and YouZombie.
BENCHMARK(Soak)
    ->Arg(1)
    ->Arg(4)
    ->Arg(5)
    ->Arg(7)
    ->Arg(8)
    ->Arg(11)
    ->Arg(12)
    ->Arg(13)
    ->Arg(15)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
