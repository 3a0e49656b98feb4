// Scenes the benchmarks run: a grid of jiggling trigger circles (built raw on
// Box2D, or as our scene text), a crowd of behaviours without bodies, and a
// mixed scene of 1000 objects read from its file text.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "engine/pref_store.h"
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

// ---- our engine: a world plus the store it needs.
struct OurWorld {
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<World> world;
  OurWorld();
  ~OurWorld();
  void load(const std::string& sceneText);
  void frame() { world->runFrame(0.02f); }
};

// Scene texts.
std::string gridSceneText(const Grid& grid);
std::string crowdSceneText(int count);  // `count` objects with one Tick each
// `count` objects in all: roots with a body, a collider and a behaviour with
// references; every fourth root has a child.
std::string mixedSceneText(int count);

}  // namespace horde::bench
