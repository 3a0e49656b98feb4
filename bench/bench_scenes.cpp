/*
 * Builds the scenes the benchmarks time. The grid, the ground and the storm exist twice, once made
 * directly on Box2D and once as JSON text for the engine. makeGrid and makeGround return plain
 * data that feeds both a raw constructor and a text writer, so positions and pushes agree on both
 * sides. The raw step functions advance Box2D first and then push, or create and destroy, bodies.
 * The texts name classes and fields registered in benchRegistry, so both must change together.
 * OurWorld runs such a text in a world using that registry.
 */
#include "bench_scenes.h"

#include <cmath>
#include <cstdio>

#include "content/scene_reader.h"
#include "engine/physics.h"
#include "engine/process_state.h"

namespace horde::bench {
namespace {

// Nine significant digits are enough to give back any finite float exactly: 1.03f is written as
// 1.02999997. With fewer, the engine's bodies could start slightly away from the raw ones.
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

// Fills a nearly square grid row by row: 10 cells give 4 columns and a last row of 2. For a count
// of 0 cols is 0 too, but the loop that divides by it does not run.
Grid makeGrid(int count) {
  Grid g;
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

// The frame number is read before it is raised, so the first push is step 0, as in RawGrid::step.
// Steps 0 to 9 push forward, 10 to 29 back, 30 to 49 forward; the half-length first stretch lets
// the speed swing around zero instead of drifting one way.
void Jiggle::onFrame() {
  bool forward = pushForward(frames);
  ++frames;
  if (Body* b = find<Body>()) b->addForce({forward ? push : -push, 0});
}

// Built on the first call and shared by later ones. The strings must match what the scene texts
// write, such as "push" in gridSceneText or "what" and "count" in stormSceneText.
const ClassRegistry& benchRegistry() {
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    reg.add<Jiggle>("Jiggle")
        .field("push", &Jiggle::push)
        .state("contacts", &Jiggle::contacts)
        .state("frames", &Jiggle::frames);
    reg.add<Tick>("Tick").state("frames", &Tick::frames).state("steps", &Tick::steps);
    reg.add<Waker>("Waker").state("wakes", &Waker::wakes);
    reg.add<Starter>("Starter").state("done", &Starter::done);
    reg.add<Follower>("Follower").state("found", &Follower::found);
    reg.add<Counter>("Counter").field("label", &Counter::label).state("frames", &Counter::frames);
    reg.add<Storm>("Storm").templateField("what", &Storm::what).field("count", &Storm::count);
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
    fd.isSensor = true;
    fd.density = 1;
    fd.friction = 0.4f;
    // Tags count from 1, so no fixture keeps the default value 0.
    fd.userData.pointer = ++tag;
    body->CreateFixture(&fd);
    // Has to follow CreateFixture, which recomputes the mass from the density: this circle would
    // otherwise weigh about 0.785.
    Physics::setMass(*body, 1);  // as our Body does
    bodies.push_back(body);
    push.push_back(c.push);
  }
}

// The listener is declared after the world and so is destroyed before it; detaching it first
// leaves the world no dangling pointer.
RawGrid::~RawGrid() { world->SetContactListener(nullptr); }

// Box2D clears forces at the end of a Step, so a push applied here acts in the next call and the
// very first Step runs without one. bodies and push share their index.
void RawGrid::step() {
  world->Step(0.02f, 8, 3);
  bool forward = pushForward(steps++);
  for (size_t i = 0; i < bodies.size(); ++i)
    bodies[i]->ApplyForceToCenter({forward ? push[i] : -push[i], 0}, true);
}

// Steps the world while it holds no bodies, then makes count of them and removes them again, so
// nothing is carried over to the next call except the capacity of the vector.
void RawStorm::step() {
  world.Step(0.02f, 8, 3);
  uintptr_t tag = 0;
  for (int i = 0; i < count; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Body 250 lands at (100, 4): column 50 of row 2, both times 2. Circles of radius 0.5
    // therefore do not touch.
    def.position = {static_cast<float>(i % 100) * 2, static_cast<float>(i / 100) * 2};
    def.gravityScale = 0;
    b2Body* body = world.CreateBody(&def);
    Physics::setMass(*body, 1);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.userData.pointer = ++tag;
    body->CreateFixture(&fd);
    // CreateFixture has just replaced the mass set above with one derived from the density, so it
    // is set again.
    Physics::setMass(*body, 1);
    bodies.push_back(body);
  }
  // Pairing has to happen while the new shapes still exist, hence before the DestroyBody loop. The
  // cast is needed because b2World hands out its contact manager only as const.
  if (bodies.size() >= Physics::kFlushMoves)
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
  for (b2Body* b : bodies) world.DestroyBody(b);
  bodies.clear();
}

// ---------------------------------------------------------------- ours

OurWorld::OurWorld() : prefs(makeMemoryPrefStore()) {
  resetProcessState();
  world = std::make_unique<World>(*prefs, benchRegistry());
}

// The world is destroyed by hand because members die only after this body has run, which would put
// its teardown after the reset.
OurWorld::~OurWorld() {
  world.reset();
  resetProcessState();
}

void OurWorld::load(const std::string& sceneText) { loadSceneText(*world, sceneText, "bench"); }

// ---------------------------------------------------------------- texts

std::string stormSceneText(int count, const std::string& components) {
  // The components are pasted in unchecked, so they must be valid JSON objects without the
  // surrounding brackets. The template's name "What" is what the reference "#What" points to.
  return R"({"name":"Storm","gravity":[0,0],"templates":[{"name":"What","components":[)" +
         components +
         R"(]}],"objects":[{"name":"S","components":[{"class":"Storm","what":"#What","count":)" +
         std::to_string(count) + "}]}]}";
}

std::string knifeStormText(int count) {
  return stormSceneText(count, R"({"class":"Body","gravityScale":0},{"class":"CircleCollider"})");
}

// Objects follow the cell order, which is also the order RawGrid creates its bodies in. The comma
// goes before every object but the first, since JSON allows none at the end.
std::string gridSceneText(const Grid& grid) {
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

// Places 20 objects a row, 1 apart: T45 is at [5, 2].
std::string crowdSceneText(int count) {
  std::string s = R"({ "name": "Crowd", "objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    s += "\n  { \"name\": \"T" + std::to_string(i) +
         "\", \"position\": " + pair(static_cast<float>(i % 20), static_cast<float>(i / 20)) +
         ", \"components\": [ { \"class\": \"Tick\" } ] }";
  }
  return s + "\n] }\n";
}

std::string mixedSceneText(int count) {
  // Every fourth root has a child: roots * 5/4 = count. Written as compactly
  // as the level files are, with what their objects hold: fractional
  // positions, a collider with its size, a sprite on every other one, a
  // behaviour with a field. Each even root refers to the next one.
  int roots = count * 4 / 5;
  std::string s = R"({"name":"Mixed","gravity":[0,0],"templates":[{"name":"Shot","components":[)"
                  R"({"class":"Body","gravityScale":0},{"class":"CircleCollider","radius":0.1,)"
                  R"("isTrigger":true}]}],"objects":[)";
  // Writes whole tenths without going through floats: 31 becomes "3.1". Works for values of 0 and
  // up only, as the remainder of a negative one would bring its own minus sign.
  auto tenths = [](int v) { return std::to_string(v / 10) + "." + std::to_string(v % 10); };
  int made = 0;
  for (int i = 0; i < roots; ++i) {
    // made still excludes this root, so the 2 stands for the root and its child together.
    bool child = i % 4 == 3 && made + 2 <= count;
    if (i) s += ",";
    // Optional parts carry their own leading comma, so leaving one out keeps the JSON valid. An
    // even root's target comes later in the text: of 800 roots the last even one, 798, names
    // Crate799.
    s += "\n{\"name\":\"Crate" + std::to_string(i) + "\"" +
         (i % 4 == 1 ? ",\"tag\":\"Zombie\"" : "") + ",\"position\":[" + tenths(i % 40 * 31) + "," +
         tenths(i / 40 * 29) + "],\"components\":[{\"class\":\"Body\"}," +
         (i % 3 ? R"({"class":"BoxCollider","size":[1.2,2]})"
                : R"({"class":"CircleCollider","radius":0.5})") +
         (i % 2 ? "" : R"(,{"class":"SpriteRenderer","picture":"crate"})") +
         ",{\"class\":\"Props\"" +
         (i % 2 ? ",\"health\":" + std::to_string(50 + i % 50)
                : ",\"target\":\"Crate" + std::to_string(i + 1) + "\"") +
         "}]";
    ++made;
    if (child) {
      s += R"(,"children":[{"name":"Feet","position":[0,-1.1],"components":[)"
           R"({"class":"CircleCollider","radius":0.3},{"class":"Tick"}]}])";
      ++made;
    }
    s += "}";
  }
  return s + "]}\n";
}

// ---------------------------------------------------------------- ground

Ground makeGround(int count) {
  Ground g;
  // Rounds up, so 120 boxes get 3 strips, the last one partly filled, and 0 boxes get none.
  int rows = (count + Ground::kPerRow - 1) / Ground::kPerRow;
  for (int r = 0; r < rows; ++r)
    g.strips.push_back({(Ground::kPerRow - 1) * 0.5f, static_cast<float>(r) * 4 - 0.5f,
                        Ground::kPerRow * 0.5f + 1, 0.5f});
  for (int i = 0; i < count; ++i) {
    int r = i / Ground::kPerRow, c = i % Ground::kPerRow;
    // The strip's top is at r * 4 and the box centre kHalfH above it, so boxes start exactly on
    // the ground. They are 0.8 wide and 1 apart, which leaves gaps of 0.2 for the opposing pushes
    // to close.
    g.boxes.push_back({static_cast<float>(c), static_cast<float>(r) * 4 + Ground::kHalfH,
                       c % 2 ? -Ground::kPush : Ground::kPush});
  }
  return g;
}

namespace {
// Friction 0.4, as the scene text gives our colliders.
void addBox(b2Body* body, float hx, float hy) {
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, {0, 0}, 0);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 1;
  fd.friction = 0.4f;
  body->CreateFixture(&fd);
}
}  // namespace

// In our engine's order: every Body first, then each object's collider in
// object order (strips make their own static bodies then).
RawGround::RawGround(const Ground& ground) : world(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  for (const Ground::Box& b : ground.boxes) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {b.x, b.y};
    def.fixedRotation = true;
    b2Body* body = world->CreateBody(&def);
    Physics::setMass(*body, 1);
    bodies.push_back(body);
    push.push_back(b.push);
  }
  for (const Ground::Strip& s : ground.strips) {
    b2BodyDef def;
    def.position = {s.x, s.y};
    // A b2BodyDef is static by default. Strips stay out of bodies, so step does not push them.
    addBox(world->CreateBody(&def), s.halfW, s.halfH);
  }
  for (b2Body* body : bodies) {
    addBox(body, Ground::kHalfW, Ground::kHalfH);
    Physics::setMass(*body, 1);
  }
}

void RawGround::step() {
  world->Step(0.02f, 8, 3);
  bool forward = pushForward(steps++);
  for (size_t i = 0; i < bodies.size(); ++i)
    bodies[i]->ApplyForceToCenter({forward ? push[i] : -push[i], 0}, true);
}

// The scene text takes full sizes, so the half extents are doubled. Boxes always write a leading
// comma, which relies on a strip coming first; makeGround adds one whenever there are boxes.
std::string groundSceneText(const Ground& ground) {
  std::string s = R"({"name":"Ground","gravity":[0,-9.81],"objects":[)";
  bool first = true;
  for (const Ground::Strip& g : ground.strips) {
    s += std::string(first ? "" : ",") + "\n{\"name\":\"Strip\",\"position\":" + pair(g.x, g.y) +
         ",\"components\":[{\"class\":\"BoxCollider\",\"friction\":0.4,\"size\":" +
         pair(g.halfW * 2, g.halfH * 2) + "}]}";
    first = false;
  }
  for (size_t i = 0; i < ground.boxes.size(); ++i) {
    const Ground::Box& b = ground.boxes[i];
    s += ",\n{\"name\":\"Z" + std::to_string(i) + "\",\"position\":" + pair(b.x, b.y) +
         R"(,"components":[{"class":"Body","fixedRotation":true},{"class":"BoxCollider",)"
         R"("friction":0.4,"size":)" +
         pair(Ground::kHalfW * 2, Ground::kHalfH * 2) + R"(},{"class":"Jiggle","push":)" +
         number(b.push) + "}]}";
  }
  return s + "]}\n";
}

}  // namespace horde::bench
