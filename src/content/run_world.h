// What every host (`horde sim`, the window, the page) starts a world from,
// and the world it gets: set up once, in app/world_setup, for all of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/pref_store.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace horde {

struct WorldOptions {
  std::filesystem::path dataDir;  // empty: defaultDataDir()
  std::string orderFile = "build.json";
  int scene = 0;          // the scene started first
  std::string sceneFile;  // replaces the scene at `scene` in the order
  uint64_t seed = 1;
  std::string inputScript;
};

// A world set up for a run, not yet started, with what it stands on: the
// scenes it loads and its progress store. Members go in reverse order, so
// the world goes before what it uses.
struct RunWorld {
  std::shared_ptr<const SceneSource> scenes;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<World> world;
};

// Sets the world up when the host is ready for it (the window: once its
// window and sound are open); throws with a message for the player.
using WorldSetUp = std::function<RunWorld()>;

}  // namespace horde
