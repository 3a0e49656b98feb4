/*
 * Builds what the benchmarks run on: grid cells, a raw Box2D world, the engine's world and the
 * scene texts loaded into it. One Grid feeds both RawGrid and gridSceneText, in the same cell
 * order, so the two worlds can be compared body by body. Both take their push direction from
 * pushForward with a count that starts at zero. The Jiggle, Tick and Props names and fields
 * written into the texts must match those registered in benchRegistry.
 */
#include "bench_scenes.h"

#include <cmath>
#include <cstdio>

#include "content/scene_reader.h"
#include "engine/physics.h"
#include "engine/process_state.h"

namespace horde::bench {
namespace {

// Nine significant digits are enough for a float to survive the trip through text unchanged, which
// an exact comparison with the raw grid depends on.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string pair(float x, float y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%.9g, %.9g]", static_cast<double>(x), static_cast<double>(y));
  return buf;
}

}  // namespace

Grid makeGrid(int count) {
  Grid g;
  // Rounding up gives a near-square grid: 1000 cells make 32 columns, the last row partly filled.
  // A count of 0 gives 0 columns, but the loop that divides by it then never runs.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  g.cells.reserve(count);
  for (int i = 0; i < count; ++i) {
    int row = i / cols, col = i % cols;
    // Column gaps alternate 1.03 / 0.97: pairs (even, odd) come together,
    // pairs (odd, even) move apart, each touching for part of the cycle.
    float x = static_cast<float>(col / 2) * 2.0f + (col % 2 ? 1.03f : 0.0f);
    float y = static_cast<float>(row) * 0.97f;
    g.cells.push_back({x, y, col % 2 ? -Grid::kPush : Grid::kPush});
  }
  return g;
}

void Jiggle::onFrame() {
  bool forward = pushForward(frames);
  // Counted even when there is no body, so the direction depends on frames alone: 0-9 forward,
  // 10-29 back, 30-49 forward.
  ++frames;
  if (Body* b = find<Body>()) b->addForce({forward ? push : -push, 0});
}

const ClassRegistry& benchRegistry() {
  // Built once, on the first call, and shared by each OurWorld after that.
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    reg.add<Jiggle>("Jiggle")
        .field("push", &Jiggle::push)
        .state("contacts", &Jiggle::contacts)
        .state("frames", &Jiggle::frames);
    reg.add<Tick>("Tick").state("frames", &Tick::frames).state("steps", &Tick::steps);
    reg.add<Props>("Props")
        .field("health", &Props::health)
        .field("speed", &Props::speed)
        .field("label", &Props::label)
        .field("aim", &Props::aim)
        .field("target", &Props::target)
        .templateField("spawn", &Props::spawn)
        .field("mask", &Props::mask);
    return reg;
  }();
  return r;
}

// ---------------------------------------------------------------- raw

RawGrid::RawGrid(const Grid& grid) : world(std::make_unique<b2World>(b2Vec2(0, 0))) {
  world->SetContactListener(&listener);
  bodies.reserve(grid.cells.size());
  push.reserve(grid.cells.size());
  uintptr_t tag = 0;
  for (const Grid::Cell& c : grid.cells) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {c.x, c.y};
    b2Body* body = world->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = Grid::kRadius;
    b2FixtureDef fd;
    fd.shape = &shape;
    // Sensors report contacts but do not collide, so the circles can slide through each other.
    fd.isSensor = true;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.userData.pointer = ++tag;
    body->CreateFixture(&fd);
    // Mass 1, as our Body sets it.
    b2MassData md;
    body->GetMassData(&md);
    // Inertia scales with mass, so this must come before the mass is overwritten. Radius 0.5 at
    // density 1 has mass 0.785 and inertia 0.098, which becomes 0.125.
    md.I *= 1.0f / md.mass;
    md.mass = 1;
    body->SetMassData(&md);
    bodies.push_back(body);
    push.push_back(c.push);
  }
}

// The listener member is destroyed before the world, which is declared first, so the world must
// let go of the pointer here.
RawGrid::~RawGrid() { world->SetContactListener(nullptr); }

void RawGrid::step() {
  world->Step(0.02f, 8, 3);
  // The old value of steps is passed, so the first push is number 0, as in Jiggle.
  bool forward = pushForward(steps++);
  for (size_t i = 0; i < bodies.size(); ++i)
    bodies[i]->ApplyForceToCenter({forward ? push[i] : -push[i], 0}, true);
}

// ---------------------------------------------------------------- ours

OurWorld::OurWorld() : prefs(makeMemoryPrefStore()) {
  resetProcessState();
  world = std::make_unique<World>(*prefs, benchRegistry());
}

OurWorld::~OurWorld() {
  // The world was built on the store and the process state, so it goes before either is reset or
  // freed.
  world.reset();
  resetProcessState();
}

void OurWorld::load(const std::string& sceneText) { loadSceneText(*world, sceneText, "bench"); }

// ---------------------------------------------------------------- texts

std::string gridSceneText(const Grid& grid) {
  // Zero gravity, as in RawGrid, leaves the pushes as the only forces.
  std::string s = R"({ "name": "Grid", "gravity": [0, 0], "objects": [)";
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    const Grid::Cell& c = grid.cells[i];
    if (i) s += ",";
    s += "\n  { \"name\": \"C" + std::to_string(i) + "\", \"position\": " + pair(c.x, c.y) +
         ", \"components\": [ { \"class\": \"Body\", \"mass\": 1 },"
         " { \"class\": \"CircleCollider\", \"radius\": " +
         number(Grid::kRadius) +
         ", \"isTrigger\": true },"
         " { \"class\": \"Jiggle\", \"push\": " +
         number(c.push) + " } ] }";
  }
  return s + "\n] }\n";
}

std::string crowdSceneText(int count) {
  std::string s = R"({ "name": "Crowd", "objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    // Twenty to a row: object 45 stands at (5, 2).
    s += "\n  { \"name\": \"T" + std::to_string(i) +
         "\", \"position\": " + pair(static_cast<float>(i % 20), static_cast<float>(i / 20)) +
         ", \"components\": [ { \"class\": \"Tick\" } ] }";
  }
  return s + "\n] }\n";
}

std::string mixedSceneText(int count) {
  // The density of a real level, about 120 bytes an object: zombies with a
  // body, a collider and references, walls with a collider, bare markers,
  // and every fourth root a child. Roots * 5/4 = count.
  int roots = count * 4 / 5;
  std::string s = R"({"name": "Mixed", "gravity": [0, 0],
  "templates": [{"name": "Shot", "components": [
    {"class": "Body", "gravityScale": 0}, {"class": "CircleCollider", "radius": 0.1, "isTrigger": true}]}],
  "objects": [)";
  int made = 0;
  for (int i = 0; i < roots; ++i) {
    // Root and child add two to the total, so both must still fit.
    bool child = i % 4 == 3 && made + 2 <= count;
    if (i) s += ",";
    s += "\n  {\"name\": \"Obj" + std::to_string(i) + "\", ";
    std::string at = pair(static_cast<float>(i % 40) * 3, static_cast<float>(i / 40) * 3);
    switch (i % 4) {
      case 0:
        // The target is the root just before, so Obj4 points at Obj3, a marker; Obj0 has none
        // before it and gets null.
        s += "\"tag\": \"Zombie\", \"layer\": \"Zombie\", \"position\": " + at +
             ", \"components\": [{\"class\": \"Body\", \"mass\": 2}, "
             "{\"class\": \"CircleCollider\", \"radius\": 0.5}, {\"class\": \"Props\", "
             "\"health\": " +
             std::to_string(50 + i % 50) +
             ", \"target\": " + (i ? "\"Obj" + std::to_string(i - 1) + "\"" : std::string("null")) +
             ", \"spawn\": \"#Shot\"}]";
        break;
      case 2:
        s += "\"layer\": \"Zombie\", \"position\": " + at +
             ", \"components\": [{\"class\": \"Body\"}, {\"class\": \"BoxCollider\"}]";
        break;
      case 1:
        s += "\"layer\": \"Ground\", \"position\": " + at +
             ", \"components\": [{\"class\": \"BoxCollider\", \"size\": [1, 2]}]";
        break;
      default:
        s += "\"position\": " + at;
        break;
    }
    ++made;
    if (child) {
      // Added while the root's brace is still open, so Feet nests inside it. Only the bare markers
      // of the default case get here.
      s += R"(, "children": [{"name": "Feet", "position": [0, -1],
    "components": [{"class": "BoxCollider", "size": [0.8, 0.2]}]}])";
      ++made;
    }
    s += "}";
  }
  return s + "\n]}\n";
}

}  // namespace horde::bench
