// A whole world for tests: an in-memory store, scenes given as JSON texts
// (index i is the i-th text), and helpers to step frames and look at what a
// player would see. Each TestWorld starts from a clean process state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scene_reader.h"
#include "engine/pref_store.h"
#include "engine/world.h"

namespace horde::test {

class TestWorld {
 public:
  // `scenes`: JSON texts of the build order; the first is started by start().
  explicit TestWorld(std::vector<std::string> scenes = {}, uint64_t seed = 1);
  ~TestWorld();

  World& world() { return *world_; }
  PrefStore& prefs() { return *prefs_; }

  // Starts scene `index` (index 0 by default).
  void start(int index = 0);
  // Runs frames of `dt` seconds (60 fps by default).
  void frames(int count, float dt = 1.0f / 60);
  void frame(float dt = 1.0f / 60) { frames(1, dt); }
  // Runs frames until `seconds` of real time have passed.
  void seconds(float s, float dt = 1.0f / 60);

  // Active object by path or name; fails the test (and throws) when missing.
  SceneObject& object(const std::string& path);
  SceneObject* find(const std::string& path);
  template <class T>
  T& get(const std::string& path) {
    T* c = object(path).get<T>();
    if (!c) fail("no component of the asked type on " + path);
    return *c;
  }
  // Component by its registered class name.
  Component& component(const std::string& path, const std::string& className);
  template <class T>
  T& as(const std::string& path, const std::string& className) {
    return dynamic_cast<T&>(component(path, className));
  }
  // Number of active scene objects with this name.
  int count(const std::string& name);
  std::string label(const std::string& path);  // text of the Label there

  // Input of the next frame.
  void press(const std::string& button);
  void release(const std::string& button);
  void key(const std::string& name);  // goes down next frame, up after it
  void axis(const std::string& name, float value);
  // "Behaviour.Operation" on the object, optional argument, next frame.
  void call(const std::string& path, const std::string& operation,
            std::optional<double> argument = std::nullopt);
  // Calls the operation right now, outside the frame loop.
  void callNow(const std::string& path, const std::string& operation,
               std::optional<double> argument = std::nullopt);

 private:
  [[noreturn]] void fail(const std::string& message);
  std::unique_ptr<PrefStore> prefs_;
  InlineScenes scenes_;
  std::unique_ptr<World> world_;
  std::vector<std::string> keysToRelease_;
};

}  // namespace horde::test
