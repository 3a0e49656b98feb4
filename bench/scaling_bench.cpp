// Paths that must grow linearly with the number of objects: each runs at
// 100 to 20 000 objects, and the table compares the cost per object.
// Every benchmark sets the counter "n" (objects per iteration).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_scenes.h"
#include "content/scene_reader.h"
#include "goals.h"

namespace horde::bench {
namespace {

std::string objectsText(int count, const std::string& body) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += std::string(i ? "," : "") + "\n{\"name\":\"O" + std::to_string(i) + "\"" + body + "}";
  return s;
}

// A scene loaded once, then one frame per iteration.
void frames(benchmark::State& state, const std::string& text, int n) {
  OurWorld ours;
  ours.load(text);
  ours.frame();  // first frames out of the way
  for (auto _ : state) ours.frame();
  state.counters["n"] = n;
}

// `n` objects with a body and a collider made and destroyed in one frame,
// and raw Box2D doing the same (RawStorm), alternately: the raw side is
// Box2D's own share, whose tree grows with the log of the bodies in it.
void BM_BodyStorm(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RawStorm raw(n);
  OurWorld ours;
  ours.load(knifeStormText(n));
  raw.step();
  ours.frame();
  timeBoth(state, raw, ours);
  state.counters["n"] = n;
}

// `n` objects with a behaviour and a label started and destroyed in one frame.
void BM_StartMany(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  frames(state, stormSceneText(n, R"({"class":"Tick"},{"class":"Label","text":"x"})"), n);
}

// One template of `n` objects (a root and its children) copied and
// destroyed in one frame.
void BM_CopyTree(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string children;
  for (int i = 1; i < n; ++i)
    children += std::string(i > 1 ? "," : "") + R"({"name":"C)" + std::to_string(i) +
                R"(","components":[{"class":"Tick"}]})";
  frames(
      state,
      R"({"name":"Copy","templates":[{"name":"What","children":[)" + children +
          R"(]}],"objects":[{"name":"S","components":[{"class":"Storm","what":"#What","count":1}]}]})",
      n);
}

// `n` routines waking in the same frame.
void BM_RoutineWake(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  frames(
      state,
      R"({"name":"W","objects":[)" + objectsText(n, R"(,"components":[{"class":"Waker"}])") + "]}",
      n);
}

// `n` routines started in one frame (each waits a frame and ends).
void BM_RoutineStart(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  frames(state,
         R"({"name":"R","objects":[)" + objectsText(n, R"(,"components":[{"class":"Starter"}])") +
             "]}",
         n);
}

// `n` followers looking up the player by tag in one frame; the player was
// made last, the far end of a walk in object order.
void BM_TagLookup(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  frames(state,
         R"({"name":"T","objects":[)" + objectsText(n, R"(,"components":[{"class":"Follower"}])") +
             R"(,{"name":"P","tag":"Player"}]})",
         n);
}

// A pool of `n` inactive objects tagged "Zombie" (made first) and one
// active one made last: one findByTag, and one object of the pool taking
// another tag and back, per iteration. Neither should grow with the pool.
std::string poolText(int n) {
  return R"({"name":"Pool","objects":[)" + objectsText(n, R"(,"tag":"Zombie","active":false)") +
         R"(,{"name":"Last","tag":"Zombie"}]})";
}

void BM_TagPoolLookup(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OurWorld ours;
  ours.load(poolText(n));
  for (auto _ : state) benchmark::DoNotOptimize(ours.world->findByTag("Zombie"));
  state.counters["n"] = n;
}

void BM_TagPoolChange(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OurWorld ours;
  ours.load(poolText(n));
  std::vector<SceneObject*> pool = ours.world->objects().copy();
  size_t i = 0;
  for (auto _ : state) {
    SceneObject* o = pool[i++ % pool.size()];
    o->setTag("Shot");
    o->setTag("Zombie");
  }
  state.counters["n"] = n;
}

// A chain `n` deep of objects each with a moving body and a collider, a
// unit above its parent: one frame (each body read back moves what is
// below it). Built through the world: the reader bounds nesting.
void BM_NestedBodies(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OurWorld ours;
  ours.load(R"({"name":"Nest","gravity":[0,0],"objects":[]})");
  World& world = *ours.world;
  SceneObject* parent = nullptr;
  for (int i = 0; i < n; ++i) {
    parent = &world.createObject("N", parent);
    parent->setLocalPosition({0, 1, 0});
    Body& body = world.add<Body>(*parent, "Body");
    body.gravityScale = 0;
    body.startVelocity = {1, 0};
    world.add<CircleCollider>(*parent, "CircleCollider").radius = 0.3f;
  }
  world.startStaged();
  ours.frame();
  for (auto _ : state) ours.frame();
  state.counters["n"] = n;
}

// `n` labels changing text in one frame.
void BM_Labels(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string s = R"({"name":"L","objects":[)";
  for (int i = 0; i < n; ++i)
    s += std::string(i ? "," : "") + "\n{\"name\":\"L" + std::to_string(i) +
         R"(","components":[{"class":"Label"},{"class":"Counter","label":"L)" + std::to_string(i) +
         "\"}]}";
  frames(state, s + "]}", n);
}

// A key press and release on a scene of `n` objects, five of them buttons
// bound to the key: the cost should not grow with the scene.
void BM_InputKey(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string s = R"({"name":"I","objects":[)" + objectsText(n, "");
  for (int i = 0; i < 5; ++i)
    s += ",{\"name\":\"B" + std::to_string(i) +
         R"(","components":[{"class":"Button","keys":["Space"]}]})";
  OurWorld ours;
  ours.load(s + "]}");
  ours.frame();
  InputEvent down, up;
  down.name = up.name = "Space";
  up.type = InputEvent::Type::KeyUp;
  for (auto _ : state) {
    ours.world->input().queue(down);
    ours.world->input().queue(up);
    ours.frame();
  }
  state.counters["n"] = n;
}

// Destroying a chain `n` deep, and `n` children of one parent one by one.
void BM_DestroyDeep(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OurWorld ours;
  ours.load(R"({"name":"D","objects":[]})");
  for (auto _ : state) {
    state.PauseTiming();
    SceneObject* root = &ours.world->createObject("N");
    SceneObject* parent = root;
    for (int i = 1; i < n; ++i) {
      parent = &ours.world->createObject("N", parent);
      ours.world->addComponent(*parent, "Tick");
    }
    ours.world->startStaged();
    state.ResumeTiming();
    ours.world->destroy(*root);
    ours.frame();
  }
  state.counters["n"] = n;
}

void BM_DestroyWide(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OurWorld ours;
  ours.load(R"({"name":"D","objects":[{"name":"P"}]})");
  SceneObject* parent = ours.world->findByName("P");
  std::vector<SceneObject*> children;
  for (auto _ : state) {
    state.PauseTiming();
    children.clear();
    for (int i = 0; i < n; ++i) {
      children.push_back(&ours.world->createObject("C", parent));
      ours.world->addComponent(*children.back(), "Tick");
    }
    ours.world->startStaged();
    state.ResumeTiming();
    for (SceneObject* c : children) ours.world->destroy(*c);
    ours.frame();
  }
  state.counters["n"] = n;
}

// A chain `n` deep (each a step from its parent, with a body and a
// collider) built, started and every world position read; the reader
// bounds the nesting of level files, so it is built through the world.
void BM_DeepLoad(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto ours = std::make_unique<OurWorld>();
    World& world = *ours->world;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> chain;
    for (int i = 0; i < n; ++i) {
      parent = &world.createObject("N", parent);
      parent->setLocalPosition({1, 0.5f, 0});
      if (i % 10 == 0) world.addComponent(*parent, "CircleCollider");
      chain.push_back(parent);
    }
    world.startStaged();
    float sum = 0;
    for (SceneObject* o : chain) sum += o->position().x;
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    ours.reset();
    state.ResumeTiming();
  }
  state.counters["n"] = n;
}

// Every path at 100, 1 000, 5 000 and 20 000 objects. HORDE_BENCH_ITERATIONS
// fixes the number of iterations, so tools/scaling-instructions can take
// the instructions of one from two runs under callgrind.
constexpr int kSmallest = 100, kLargest = 20000;
void scaling(benchmark::internal::Benchmark* b) {
  b->Arg(kSmallest)->Arg(1000)->Arg(5000)->Arg(kLargest)->Unit(benchmark::kMicrosecond);
  if (const char* n = std::getenv("HORDE_BENCH_ITERATIONS"); n && std::atoi(n) > 0)
    b->Iterations(std::atoi(n));
}
#define HORDE_SCALING(fn) BENCHMARK(fn)->Apply(scaling)

HORDE_SCALING(BM_BodyStorm)->UseManualTime();
HORDE_SCALING(BM_StartMany);
HORDE_SCALING(BM_CopyTree);
HORDE_SCALING(BM_RoutineWake);
HORDE_SCALING(BM_RoutineStart);
HORDE_SCALING(BM_TagLookup);
HORDE_SCALING(BM_TagPoolLookup);
HORDE_SCALING(BM_TagPoolChange);
HORDE_SCALING(BM_Labels);
HORDE_SCALING(BM_InputKey);
HORDE_SCALING(BM_DestroyDeep);
HORDE_SCALING(BM_DestroyWide);
HORDE_SCALING(BM_DeepLoad);
HORDE_SCALING(BM_NestedBodies);

// Per object at the largest size within this factor of per object at the
// smallest. A path that grows with the square of its size shows 200 here;
// what is left of a linear one is the cache, as the objects no longer fit
// in L2.
constexpr double kFlat = 1.5;

std::vector<GoalRow> scalingGoals(const Figures& f) {
  auto row = [&](const char* bench, const char* what, bool perObject = true) {
    return flat(f, bench, kSmallest, kLargest, what, kFlat, perObject);
  };
  return {
      flat(f, "BM_BodyStorm", kSmallest, kLargest, "bodies made+destroyed, ours less raw", kFlat,
           true, "own_us"),
      // Box2D's tree takes log n a body to insert, pair and remove: shown,
      // not a goal of ours.
      flat(f, "BM_BodyStorm", kSmallest, kLargest, "raw Box2D alone (its tree: log n)",
           std::nullopt, true, "raw_us"),
      row("BM_StartMany", "objects started+destroyed a frame"),
      row("BM_CopyTree", "one big template copied+destroyed"),
      row("BM_RoutineWake", "routines waking in a frame"),
      row("BM_RoutineStart", "routines started in a frame"),
      row("BM_TagLookup", "findByTag by every object"),
      row("BM_TagPoolLookup", "findByTag in an inactive pool, by pool", false),
      row("BM_TagPoolChange", "tag changes in an inactive pool, by pool", false),
      row("BM_Labels", "labels changing in a frame"),
      row("BM_DestroyDeep", "destroying a deep chain"),
      row("BM_DestroyWide", "destroying children one by one"),
      row("BM_DeepLoad", "deep chain built, positions read"),
      row("BM_NestedBodies", "frame of bodies nested in a chain"),
      row("BM_InputKey", "key press+release by scene size", false),
  };
}
HORDE_GOAL_ROWS(20, scalingGoals);

}  // namespace
}  // namespace horde::bench
