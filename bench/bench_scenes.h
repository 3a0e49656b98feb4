// Scenes the benchmarks run: a grid of jiggling trigger circles (built raw on
// Box2D, or as our scene text), a crowd of behaviours without bodies, and a
// mixed scene of 1000 objects read from its file text.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "engine/pref_store.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace horde::bench {

// Grid of unit circles. Rows sit 0.97 apart (always touching); columns
// alternate 1.03 and 0.97 apart and neighbouring columns are pushed in
// opposite directions, so horizontal pairs keep beginning and ending contact.
struct Grid {
  static constexpr float kRadius = 0.5f;
  static constexpr float kPush = 1.5f;        // N, along x
  static constexpr int32_t kHalfPeriod = 10;  // steps before the push turns
  struct Cell {
    float x, y;
    float push;  // +kPush or -kPush
  };
  std::vector<Cell> cells;
};
Grid makeGrid(int count);

// Whether the push of step `k` (0 = the first push) points forward; both the
// raw loop and the Jiggle behaviour use it, so both grids move alike.
inline bool pushForward(int64_t k) {
  return ((k + Grid::kHalfPeriod) / (2 * Grid::kHalfPeriod)) % 2 == 0;
}

// Adds its push to its body every frame, turning it every kHalfPeriod
// frames; counts the trigger contacts that begin.
class Jiggle : public Behaviour {
 public:
  float push = Grid::kPush;
  int32_t contacts = 0;
  int32_t frames = 0;
  void onFrame() override;
  void onTriggerBegin(Collider&) override { ++contacts; }
};

// Counts its frames and physics steps: the least a behaviour costs.
class Tick : public Behaviour {
 public:
  int32_t frames = 0;
  int32_t steps = 0;
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
};

// Holds a few designer fields of each kind a level uses, for reading cost.
class Props : public Behaviour {
 public:
  int32_t health = 100;
  float speed = 1;
  std::string label;
  Vec2 aim;
  ObjectRef target;
  ObjectRef spawn;
  LayerMask mask;
};

// Wakes every 0.02 s of game time: all of them in the same frame.
class Waker : public Behaviour {
 public:
  int32_t wakes = 0;
  void onFirstFrame() override { startRoutine(loop()); }
  Routine loop() {
    for (;;) {
      co_await seconds(0.02f);
      ++wakes;
    }
  }
};

// Starts a routine every frame that waits one frame and ends.
class Starter : public Behaviour {
 public:
  int32_t done = 0;
  void onFrame() override { startRoutine(once()); }
  Routine once() {
    co_await seconds(0.02f);
    ++done;
  }
};

// Looks the player up by its tag every frame (a follower's first frame).
class Follower : public Behaviour {
 public:
  int32_t found = 0;
  void onFrame() override { found += world().findByTag("Player") != nullptr; }
};

// Writes the frame number into its label every frame.
class Counter : public Behaviour {
 public:
  ComponentRef<Label> label;
  int32_t frames = 0;
  void onFrame() override {
    if (Label* l = label.get()) l->setText(std::to_string(++frames));
  }
};

// Copies `count` objects of its template every frame and destroys them in
// the same frame: objects created and destroyed during frames.
class Storm : public Behaviour {
 public:
  ObjectRef what;
  int32_t count = 0;
  void onFrame() override {
    for (int32_t i = 0; i < count; ++i)
      if (SceneObject* o =
              copy(what, {static_cast<float>(i % 100) * 2, static_cast<float>(i / 100) * 2, 0}))
        destroyObject(*o);
  }
};

// Engine components plus the benchmark's own behaviours.
const ClassRegistry& benchRegistry();

// ---- raw Box2D: the same grid, with a bare listener that counts begins.
struct RawGrid {
  struct Listener : b2ContactListener {
    int64_t begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
  };
  std::unique_ptr<b2World> world;
  Listener listener;
  std::vector<b2Body*> bodies;
  std::vector<float> push;
  int64_t steps = 0;

  explicit RawGrid(const Grid& grid);
  ~RawGrid();
  // One step of 0.02 s, then the pushes for the next one (the order of our
  // frame: physics step first, then the behaviours' onFrame).
  void step();
};

// ---- raw Box2D making and destroying `count` bodies a frame the way a Storm
// of knives does in our world: a body with no gravity and a circle of mass 1
// each, where the Storm puts them (100 a row, 2 apart: the same density at
// every count), then the next step. Past Physics::kFlushMoves new shapes it
// pairs them up before removing any, as our physics does, so both make the
// same Box2D calls.
struct RawStorm {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies;
  int count;
  explicit RawStorm(int n) : count(n) { bodies.reserve(static_cast<size_t>(n)); }
  void step();
};

// ---- solid contacts on a ground with gravity: rows of 1x2 boxes ("zombies",
// fixed rotation, mass 1) standing on static ground strips, neighbours
// pushed against each other; the real zombie workload.
struct Ground {
  static constexpr int kPerRow = 50;
  static constexpr float kHalfW = 0.4f, kHalfH = 0.8f;
  static constexpr float kPush = 6;  // N
  struct Box {
    float x, y, push;
  };
  std::vector<Box> boxes;
  struct Strip {
    float x, y, halfW, halfH;
  };
  std::vector<Strip> strips;
};
Ground makeGround(int count);

struct RawGround {
  std::unique_ptr<b2World> world;
  std::vector<b2Body*> bodies;
  std::vector<float> push;
  int64_t steps = 0;
  explicit RawGround(const Ground& ground);
  void step();
};

// ---- our engine: a world plus the store it needs.
struct OurWorld {
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<World> world;
  OurWorld();
  ~OurWorld();
  void load(const std::string& sceneText);
  void frame() { world->runFrame(0.02f); }
};

// One raw step (plus the pushes) and one of our frames per iteration; the
// iteration time is their sum, the counters ours_us and raw_us split it
// and own_us is what our frame costs beyond raw Box2D's step. Each side
// runs on a machine in the same state as the other.
template <class Raw>
void timeBoth(benchmark::State& state, Raw& raw, OurWorld& ours) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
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
  state.counters["own_us"] = (ourTime - rawTime) / n * 1e6;
  state.counters["ratio"] = rawTime > 0 ? ourTime / rawTime : 0;
}

// Scene texts.
// A Storm making and destroying `count` copies of a template of these
// components (JSON objects, comma-separated) every frame, gravity 0.
std::string stormSceneText(int count, const std::string& components);
// The knives of RawStorm: a body with no gravity and a circle.
std::string knifeStormText(int count);
std::string gridSceneText(const Grid& grid);
// Strips first, then boxes: the same creation order as RawGround.
std::string groundSceneText(const Ground& ground);
std::string crowdSceneText(int count);  // `count` objects with one Tick each
// `count` objects in all at a real level's density (about 162 bytes each):
// roots with a body, a collider, a sprite and a behaviour with a few fields
// and a reference; every fourth root has a child with a trigger.
std::string mixedSceneText(int count);

}  // namespace horde::bench
