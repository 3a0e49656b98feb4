// The world side of a play session: the progress store, the build order,
// the input script, and the world made, configured, seeded and started.
#include "frontend/play_session.h"
#include "game/classes.h"

namespace horde::frontend {

void PlaySession::startWorld() {
  try {
    // A screenshot run leaves the player's progress alone unless told otherwise.
    if (options_.prefsPath == ":memory:" ||
        (options_.prefsPath.empty() && !options_.screenshot.empty()))
      prefs_ = makeMemoryPrefStore();
    else
      prefs_ = openSqlitePrefStore(
          options_.prefsPath.empty() ? defaultPrefStorePath() : options_.prefsPath,
#ifdef __EMSCRIPTEN__
          // The page copies the store to IndexedDB file by file between frames.
          SqliteJournal::Rollback
#else
          SqliteJournal::Wal
#endif
      );
  } catch (const std::exception& e) {
    throw PlayError(std::string("cannot open the progress store: ") + e.what());
  }
  order_ = std::make_unique<BuildOrder>(options_.dataDir, options_.orderFile);
  if (options_.scene < 0 || options_.scene >= order_->sceneCount())
    throw PlayError("no scene " + std::to_string(options_.scene) + ": the build order " +
                    options_.orderFile + " has " + std::to_string(order_->sceneCount()) +
                    " (0 to " + std::to_string(order_->sceneCount() - 1) + ")");
  if (!options_.inputScript.empty()) script_.emplace(readInputScript(options_.inputScript));
  world_ = std::make_unique<World>(*prefs_, gameClasses());
  // Hours of play keep no more of the log than the debug overlay and a crash report need.
  world_->log().recentLimit = 256;
  order_->configure(*world_);
  world_->random().reseed(options_.seed);
  if (mixer_) world_->setAudioSink(mixer_.get());
  if (!offscreen_)
    world_->app().openLinkHook = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  times_.mark("store and build order");
  if (mixer_) mixer_->hold();  // the scene's sounds wait for its first frame
  world_->start(options_.scene);
  times_.mark("scene started");
}

}  // namespace horde::frontend
