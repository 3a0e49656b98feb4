// The world of `horde play`: its scenes read at once, its store and world
// made when the window asks for them.
#include "app/play_world.h"

#include <stdexcept>

#include "app/world_setup.h"

namespace horde {

namespace {

// The scenes read again as the first were, and worlds made on them as the first was.
WorldRemake remakeOf(const WorldOptions& options) {
  WorldRemake remake;
  remake.readScenes = [options]() -> std::shared_ptr<const SceneFiles> {
    return std::make_shared<const RunScenes>(options);
  };
  remake.checkScene = [seed = options.seed](const SceneFiles& scenes, int index) {
    return sceneProblem(dynamic_cast<const RunScenes&>(scenes), index, seed);
  };
  remake.makeWorld = [seed = options.seed](std::shared_ptr<const SceneFiles> scenes,
                                           std::unique_ptr<PrefStore> prefs) {
    auto own = std::dynamic_pointer_cast<const RunScenes>(scenes);
    if (!own) throw std::logic_error("a world is remade only on scenes its remake read");
    return setUpWorld(std::move(own), std::move(prefs), seed);
  };
  return remake;
}

}  // namespace

WorldSetUp playWorldSetUp(const PlayOptions& options, SqliteJournal journal,
                          std::optional<std::vector<PrefEntry>> startPrefs) {
  auto scenes = std::make_shared<const RunScenes>(options.world);
  return [scenes, path = options.prefsPath, picture = !options.screenshot.empty(), journal,
          seed = options.world.seed, watch = options.watch, world = options.world, startPrefs] {
    std::unique_ptr<PrefStore> prefs;
    try {
      // A screenshot run and a replay leave the player's progress alone unless told otherwise.
      std::string store = path;
      if (store.empty()) store = picture || startPrefs ? ":memory:" : defaultPrefStorePath();
      prefs = openPrefStore(store, journal);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("cannot open the progress store: ") + e.what());
    }
    if (startPrefs && path.empty()) restorePrefs(*startPrefs, *prefs);
    RunWorld run = setUpWorld(scenes, std::move(prefs), seed);
    if (watch) run.remake = remakeOf(world);
    return run;
  };
}

}  // namespace horde
