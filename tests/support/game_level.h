// One scene of the game's own build order (data/build.json) in a headless
// world with an in-memory store: started, one frame run, ready to be played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/build_order.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

namespace horde::test {

// The level scenes of the build order, by name, for suites that check
// something of every level.
struct LevelScene {
  const char* name;
  int scene;
};

inline constexpr LevelScene kLevelScenes[] = {
    {"Level", 1},  {"Desert", 4}, {"Speed", 5},   {"Oreshek", 7}, {"Community", 8},
    {"Knife", 11}, {"Small", 12}, {"Winter", 13}, {"Poni", 15},   {"YouZombie", 16},
};

class GameLevel {
 public:
  // `before` fills the store first, as an earlier session left it.
  // `seed` seeds the world's random numbers, as `horde sim --seed` does.
  explicit GameLevel(int scene, const std::function<void(PrefStore&)>& before = {},
                     uint64_t seed = 1) {
    resetProcessState();
    if (before) before(*prefs_);
    world_.random().reseed(seed);
    order_.configure(world_);
    world_.start(scene);
    frame();
  }
  ~GameLevel() { resetProcessState(); }
  GameLevel(const GameLevel&) = delete;
  GameLevel& operator=(const GameLevel&) = delete;

  World& world() { return world_; }
  PrefStore& prefs() { return *prefs_; }
  const BuildOrder& order() const { return order_; }
  int active() { return world_.scenes().activeIndex(); }

  void frame() { world_.runFrame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The active object at `path`; fails the test when it is missing.
  SceneObject& object(const std::string& path) {
    SceneObject* o = world_.findByPath(path);
    if (!o) {
      ADD_FAILURE() << "no object " << path;
      throw std::runtime_error("no object " + path);
    }
    return *o;
  }
  // A press or release of the on-screen button at `path`, next frame.
  void press(const std::string& path) { queue(InputEvent::Type::Press, path); }
  void release(const std::string& path) { queue(InputEvent::Type::Release, path); }

 private:
  void queue(InputEvent::Type type, const std::string& path) {
    InputEvent e;
    e.type = type;
    e.target = path;
    e.value = 1;
    world_.input().queue(e);
  }
  std::unique_ptr<PrefStore> prefs_ = makeMemoryPrefStore();
  BuildOrder order_{HORDE_SOURCE_DATA};
  World world_{*prefs_, gameClasses()};
};

}  // namespace horde::test
