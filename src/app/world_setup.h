// How `sim`, `check`, the window and the page set up their world: the data
// folder's build order, optionally with one scene replaced by a designer's
// own file, and the progress store a run writes to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/build_order.h"
#include "content/run_world.h"
#include "content/saved_run.h"
#include "engine/pref_store.h"
#include "engine/world.h"

namespace horde {

// The scenes a run may load. Reads the build order and the replacing scene
// file with its includes (throws SceneError), and checks that `scene` is one
// of them (throws UsageError naming the range).
class RunScenes : public SceneFiles {
 public:
  explicit RunScenes(const WorldOptions& options);
  ~RunScenes() override;
  RunScenes(const RunScenes&) = delete;
  RunScenes& operator=(const RunScenes&) = delete;

  const BuildOrder& order() const { return *order_; }
  const SceneSource& source() const;
  int sceneCount() const override { return source().sceneCount(); }
  std::string sceneName(int index) const override { return source().sceneName(index); }
  void buildScene(int index, World& world) const override { source().buildScene(index, world); }
  std::vector<std::filesystem::path> filesOf(int index) const override;
  std::filesystem::path dataDir() const override { return order_->dataDir(); }
  // A world of the game's classes on `prefs`, with the order's layers and
  // settings, seeded, loading its scenes from here.
  std::unique_ptr<World> makeWorld(PrefStore& prefs, uint64_t seed) const;

 private:
  class Replaced;
  std::unique_ptr<BuildOrder> order_;
  std::unique_ptr<Replaced> replaced_;
};

// Builds scene `index` of `scenes` once into a world of its own and drops
// it: what `horde check` does for each scene. Its problem as check prints it
// after "error: " ("scene 1 (Level 1): scenes/level1.json: ..."), or empty.
std::string sceneProblem(const RunScenes& scenes, int index, uint64_t seed);

// "no scene 99: the build order build.json has 17 scenes (0-16)" unless
// `scene` is below `count`.
void checkSceneIndex(int scene, int count, const std::string& orderFile);

// The script of --input (none without one), read once. A saved run's start sets the scene and
// the seed; ones named on the command line must be the same (else UsageError).
std::optional<SavedRun> readRunInput(WorldOptions& options);

// ":memory:" is a store that lives only as long as the run; a file keeps its
// journal as the host needs (the page copies the store file by file).
std::unique_ptr<PrefStore> openPrefStore(const std::string& path, SqliteJournal journal);

// The one set-up of every host's world: the process-wide state as a fresh
// process has it, and on `prefs` a world of the game's classes with the
// order's layers and settings, seeded, loading from `scenes`. Not started.
RunWorld setUpWorld(std::shared_ptr<const RunScenes> scenes, std::unique_ptr<PrefStore> prefs,
                    uint64_t seed);

}  // namespace horde
