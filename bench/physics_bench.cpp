// Raw Box2D against our whole frame over the same bodies: a grid of trigger
// circles, and boxes standing on ground strips under gravity (solid
// contacts). Creation is measured apart; the steps of both run alternately
// in one benchmark, so the ratio comes from the same run, the same machine
// state.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "engine/physics.h"
#include "goals.h"

namespace horde::bench {
namespace {

void BM_RawCreate(benchmark::State& state) {
  Grid grid = makeGrid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto raw = std::make_unique<RawGrid>(grid);
    benchmark::DoNotOptimize(raw->bodies.data());
    state.PauseTiming();
    raw.reset();
    state.ResumeTiming();
  }
}

void BM_OursCreate(benchmark::State& state) {
  std::string text = gridSceneText(makeGrid(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto ours = std::make_unique<OurWorld>();
    ours->load(text);
    benchmark::DoNotOptimize(ours->world->objectCount());
    state.PauseTiming();
    ours.reset();
    state.ResumeTiming();
  }
}

// timeBoth, then: both worlds hold the same bodies in the same order, and
// after the same steps every position is the same, bit for bit.
template <class Raw>
void stepBoth(benchmark::State& state, Raw& raw, OurWorld& ours) {
  timeBoth(state, raw, ours);
  int64_t differ = 0;
  size_t i = 0;
  for (SceneObject* o : ours.world->objects())
    if (Body* b = o->get<Body>(); b && i < raw.bodies.size()) {
      b2Vec2 p = b->native()->GetPosition(), q = raw.bodies[i++]->GetPosition();
      differ += p.x != q.x || p.y != q.y;
    }
  state.counters["differ"] = static_cast<double>(differ);
}

void BM_Step(benchmark::State& state) {
  Grid grid = makeGrid(static_cast<int>(state.range(0)));
  RawGrid raw(grid);
  OurWorld ours;
  ours.load(gridSceneText(grid));
  stepBoth(state, raw, ours);
  // The two grids move alike: the same contacts begin in both (each begin
  // reaches both colliders' behaviours), and this many touch at the end.
  int64_t ourBegins = 0;
  for (SceneObject* o : ours.world->objects())
    if (auto* j = o->get<Jiggle>()) ourBegins += j->contacts;
  int64_t touching = 0;
  for (b2Contact* c = raw.world->GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  state.counters["raw_begins"] = static_cast<double>(raw.listener.begins);
  state.counters["our_begins"] = static_cast<double>(ourBegins / 2);
  state.counters["touching"] = static_cast<double>(touching);
}

// Our Storm (bench_scenes.h) of the same knives against RawStorm.
void BM_BodyStormVsRaw(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RawStorm raw(n);
  OurWorld ours;
  ours.load(knifeStormText(n));
  ours.frame();
  timeBoth(state, raw, ours);
}

void BM_Ground(benchmark::State& state) {
  Ground ground = makeGround(static_cast<int>(state.range(0)));
  RawGround raw(ground);
  OurWorld ours;
  ours.load(groundSceneText(ground));
  stepBoth(state, raw, ours);
  int64_t touching = 0;
  for (b2Contact* c = raw.world->GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  state.counters["touching"] = static_cast<double>(touching);
}

BENCHMARK(BM_RawCreate)->Arg(1000)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursCreate)->Arg(1000)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step)->Arg(1000)->Arg(2500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BodyStormVsRaw)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ground)->Arg(1000)->Arg(2500)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::vector<GoalRow> physicsGoals(const Figures& f) {
  return {
      versusRaw(f, "BM_Step/1000", "frame of 1000 trigger bodies", 1.05),
      versusRaw(f, "BM_Step/2500", "frame of 2500 trigger bodies", 1.05),
      versusRaw(f, "BM_Step/5000", "frame of 5000 trigger bodies", 1.05),
      versusRaw(f, "BM_Ground/1000", "frame of 1000 boxes on a ground", 1.05),
      versusRaw(f, "BM_Ground/2500", "frame of 2500 boxes on a ground", 1.05),
      versusRaw(f, "BM_BodyStormVsRaw/2000", "2000 bodies made+destroyed a frame", 1.1),
  };
}
HORDE_GOAL_ROWS(10, physicsGoals);

}  // namespace
}  // namespace horde::bench
