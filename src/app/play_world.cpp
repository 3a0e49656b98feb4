// The world of `horde play`: its scenes read at once, its store and world
// made when the window asks for them.
#include "app/play_world.h"

#include <stdexcept>

#include "app/world_setup.h"

namespace horde {

WorldSetUp playWorldSetUp(const PlayOptions& options, SqliteJournal journal) {
  auto scenes = std::make_shared<const RunScenes>(options.world);
  return [scenes, path = options.prefsPath, picture = !options.screenshot.empty(), journal,
          seed = options.world.seed] {
    std::unique_ptr<PrefStore> prefs;
    try {
      // A screenshot run leaves the player's progress alone unless told otherwise.
      std::string store = path;
      if (store.empty()) store = picture ? ":memory:" : defaultPrefStorePath();
      prefs = openPrefStore(store, journal);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("cannot open the progress store: ") + e.what());
    }
    return setUpWorld(scenes, std::move(prefs), seed);
  };
}

}  // namespace horde
