// What every host (`horde sim`, the window, the page) starts a world from,
// and the world it gets: set up once, in app/world_setup, for all of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // Named on the command line (not the defaults): a saved run's own start must agree with them.
  bool sceneGiven = false;
  bool seedGiven = false;
};

// Scenes read from files, which know the files each scene is made of.
class SceneFiles : public SceneSource {
 public:
  // Scene `index`'s file and the template files it includes; as much of it
  // as reads when the scene does not.
  virtual std::vector<std::filesystem::path> filesOf(int index) const = 0;
  // The data folder pictures, sounds and templates come from.
  virtual std::filesystem::path dataDir() const = 0;
};

struct RunWorld;

// How a host makes its world again for a run that follows its files as they
// are edited (`horde play --watch`): the scenes read anew from disk (throws
// SceneError, or UsageError when the scene asked for is gone); scene `index`
// of them built once as `horde check` builds it, giving its problem as check
// words it ("scene 1 (Level 1): ...") or nothing; and a world set up on them
// and on `prefs` as the first one was (not started).
struct WorldRemake {
  std::function<std::shared_ptr<const SceneFiles>()> readScenes;
  std::function<std::string(const SceneFiles& scenes, int index)> checkScene;
  std::function<RunWorld(std::shared_ptr<const SceneFiles>, std::unique_ptr<PrefStore>)> makeWorld;
  explicit operator bool() const { return readScenes && checkScene && makeWorld; }
};

// A world set up for a run, not yet started, with what it stands on: the
// scenes it loads and its progress store. Members go in reverse order, so
// the world goes before what it uses. `remake` is set by a host asked to
// follow the run's files.
struct RunWorld {
  WorldRemake remake;
  std::shared_ptr<const SceneSource> scenes;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<World> world;
};

// Sets the world up when the host is ready for it (the window: once its
// window and sound are open); throws with a message for the player.
using WorldSetUp = std::function<RunWorld()>;

}  // namespace horde
