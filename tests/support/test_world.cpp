/*
 * Builds a World over an in-memory store and inline scene texts, steps it frame by frame and looks
 * up what the tests check. The constructor only wires these together; start() then loads a scene.
 * The input methods just queue events for a coming frame, while callNow() acts at once. Lookups
 * that return a reference go through fail(), which records a test failure and throws, so their
 * callers need no null check; find() returns null instead.
 */
#include "test_world.h"

#include <stdexcept>

#include "engine/process_state.h"
#include "engine/ui.h"
#include "game/classes.h"

namespace horde::test {

TestWorld::TestWorld(std::vector<std::string> scenes, uint64_t seed)
    : prefs_(makeMemoryPrefStore()) {
  resetProcessState();
  for (size_t i = 0; i < scenes.size(); ++i)
    scenes_.add(scenes[i], "scene" + std::to_string(i) + ".json");
  world_ = std::make_unique<World>(*prefs_, gameClasses());
  world_->random().reseed(seed);
  world_->scenes().setSource(&scenes_);
}

TestWorld::~TestWorld() {
  // The world goes first, so that nothing its destruction does can leave traces in the process
  // state reset after it.
  world_.reset();
  resetProcessState();
}

void TestWorld::start(int index) { world_->start(index); }

void TestWorld::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    world_->runFrame(dt);
    // The list is emptied as it is read, so each key gets one release. Queued after the frame that
    // saw the key go down, the release belongs to the next one.
    for (const std::string& k : std::exchange(keysToRelease_, {})) {
      InputEvent up;
      up.type = InputEvent::Type::KeyUp;
      up.name = k;
      world_->input().queue(up);
    }
  }
}

void TestWorld::seconds(float s, float dt) {
  // Adding a half rounds to the nearest whole frame; plain truncation could lose a frame when the
  // quotient lands just below a whole number.
  int n = static_cast<int>(s / dt + 0.5f);
  frames(n, dt);
}

void TestWorld::fail(const std::string& message) {
  ADD_FAILURE() << message;
  throw std::runtime_error(message);
}

SceneObject* TestWorld::find(const std::string& path) { return world_->findByPath(path); }

SceneObject& TestWorld::object(const std::string& path) {
  SceneObject* o = find(path);
  if (!o) fail("no active object \"" + path + "\"");
  return *o;
}

Component& TestWorld::component(const std::string& path, const std::string& className) {
  Component* c = object(path).findComponent(className);
  if (!c) fail("no " + className + " on \"" + path + "\"");
  return *c;
}

int TestWorld::count(const std::string& name) {
  int n = 0;
  for (SceneObject* o : world_->objects())
    if (o->name() == name && o->activeInHierarchy()) ++n;
  return n;
}

std::string TestWorld::label(const std::string& path) { return get<Label>(path).text; }

namespace {
InputEvent event(InputEvent::Type type, const std::string& target) {
  InputEvent e;
  e.type = type;
  e.target = target;
  e.value = 1;
  return e;
}
}  // namespace

void TestWorld::press(const std::string& button) {
  world_->input().queue(event(InputEvent::Type::Press, button));
}
void TestWorld::release(const std::string& button) {
  world_->input().queue(event(InputEvent::Type::Release, button));
}
void TestWorld::key(const std::string& name) {
  InputEvent e = event(InputEvent::Type::KeyDown, "");
  e.name = name;
  world_->input().queue(e);
  keysToRelease_.push_back(name);
}
void TestWorld::axis(const std::string& name, float value) {
  InputEvent e = event(InputEvent::Type::Axis, "");
  e.name = name;
  e.value = value;
  world_->input().queue(e);
}
void TestWorld::call(const std::string& path, const std::string& operation,
                     std::optional<double> argument) {
  InputEvent e = event(InputEvent::Type::Call, path);
  e.name = operation;
  e.argument = argument;
  world_->input().queue(e);
}
void TestWorld::callNow(const std::string& path, const std::string& operation,
                        std::optional<double> argument) {
  // The last dot splits the name, so "A.B.C" gives class "A.B" and operation "C".
  size_t dot = operation.rfind('.');
  if (dot == std::string::npos) fail("operation must be Class.Operation: " + operation);
  if (!world_->callOperation(object(path), operation.substr(0, dot), operation.substr(dot + 1),
                             argument))
    fail("could not call " + operation + " on " + path);
}

}  // namespace horde::test
