// Raw Box2D against our whole frame over the same bodies: a grid of trigger
// circles, and boxes standing on ground strips under gravity (solid
// contacts). Creation is measured apart; the steps of both run alternately
// in one benchmark, so the ratio comes from the same run, the same machine
// state.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_scenes.h"
#include "engine/physics.h"
#include "goals.h"

namespace horde::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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

// One raw step (plus the pushes) and one of our frames per iteration; the
// iteration time is their sum, the counters split it.
template <class Raw>
void timeBoth(benchmark::State& state, Raw& raw, OurWorld& ours) {
  double rawTime = 0, ourTime = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    raw.step();
    Clock::time_point t1 = Clock::now();
    ours.frame();
    Clock::time_point t2 = Clock::now();
    rawTime += seconds(t1 - t0);
    ourTime += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t0));
  }
  double n = static_cast<double>(state.iterations());
  state.counters["raw_us"] = rawTime / n * 1e6;
  state.counters["ours_us"] = ourTime / n * 1e6;
  state.counters["ratio"] = rawTime > 0 ? ourTime / rawTime : 0;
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

// Raw Box2D making and destroying `n` bodies a frame the way a Storm of
// knives does in our world (a body with no gravity and a circle of mass 1
// each, where the Storm puts them), then the next step.
struct RawStorm {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies;
  int count;
  explicit RawStorm(int n) : count(n) { bodies.reserve(n); }
  void step() {
    world.Step(0.02f, 8, 3);
    uintptr_t tag = 0;
    for (int i = 0; i < count; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = {static_cast<float>(i % 100) * 2, static_cast<float>(i / 100) * 2};
      def.gravityScale = 0;
      b2Body* body = world.CreateBody(&def);
      Physics::setMass(*body, 1);
      b2CircleShape shape;
      shape.m_radius = 0.5f;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1;
      fd.friction = 0.4f;
      fd.userData.pointer = ++tag;
      body->CreateFixture(&fd);
      Physics::setMass(*body, 1);
      bodies.push_back(body);
    }
    for (b2Body* b : bodies) world.DestroyBody(b);
    bodies.clear();
  }
};

// Our Storm (bench_scenes.h) of the same knives against RawStorm.
void BM_BodyStormVsRaw(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RawStorm raw(n);
  OurWorld ours;
  ours.load(R"({"name":"Storm","gravity":[0,0],"templates":[{"name":"Knife","components":[)"
            R"({"class":"Body","gravityScale":0},{"class":"CircleCollider"}]}],)"
            R"("objects":[{"name":"S","components":[{"class":"Storm","what":"#Knife","count":)" +
            std::to_string(n) + "}]}]}");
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
