// What `sim`, `check` and `play` start a world from: the data folder's build
// order, optionally with one scene replaced by a designer's own file, and the
// progress store a run writes to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/build_order.h"
#include "engine/pref_store.h"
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

// The scenes a run may load. Reads the build order and the replacing scene
// file with its includes (throws SceneError), and checks that `scene` is one
// of them (throws UsageError naming the range).
class RunScenes {
 public:
  explicit RunScenes(const WorldOptions& options);
  ~RunScenes();
  RunScenes(const RunScenes&) = delete;
  RunScenes& operator=(const RunScenes&) = delete;

  const BuildOrder& order() const { return *order_; }
  const SceneSource& source() const;
  // A world of the game's classes on `prefs`, with the order's layers and
  // settings, seeded, loading its scenes from here.
  std::unique_ptr<World> makeWorld(PrefStore& prefs, uint64_t seed) const;

 private:
  class Replaced;
  std::unique_ptr<BuildOrder> order_;
  std::unique_ptr<Replaced> replaced_;
};

// "no scene 99: the build order build.json has 17 scenes (0-16)" unless
// `scene` is below `count`.
void checkSceneIndex(int scene, int count, const std::string& orderFile);

// ":memory:" is a store that lives only as long as the run.
std::unique_ptr<PrefStore> openPrefStore(const std::string& path);

}  // namespace horde
