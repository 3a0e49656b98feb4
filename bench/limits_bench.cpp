// Inputs that once took seconds or gigabytes: the nearest-name search for a pasted 32 KB class
// name, and reading an input script of 3 million events (heap at its peak per event).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "content/input_script.h"
#include "engine/class_registry.h"
#include "game/classes.h"

namespace {

void NearestNameOf32KbName(benchmark::State& state) {
  const std::string pasted = "BoxColider" + std::string(32 * 1024, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(horde::gameClasses().nearest(pasted));
}
BENCHMARK(NearestNameOf32KbName)->Unit(benchmark::kMillisecond);

void ReadThreeMillionEventScript(benchmark::State& state) {
  std::string text = "[";
  const int events = 3'000'000;
  for (int i = 0; i < events; ++i) {
    text += "{\"frame\": " + std::to_string(i / 3 + 1) + R"(, "axis": "Horizontal", "value": 1})";
    text += i + 1 < events ? ",\n" : "]";
  }
  const double before = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
  double peak = 0;
  for (auto _ : state) {
    auto entries = horde::parseInputScriptText(text, "big.json");
    // The entries at their largest; the JSON of each entry is gone by now.
    peak = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) - before;
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["heap_bytes_per_event"] = peak / events;
}
BENCHMARK(ReadThreeMillionEventScript)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
