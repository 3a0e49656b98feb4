// The world side of a play session: the world the host set up, taken once
// the window and sound are open, joined to them and started, and the input
// script it plays.
#include "content/saved_run.h"
#include "frontend/play_session.h"

namespace horde::frontend {

void PlaySession::startWorld() {
  RunWorld run = setUp_();
  remake_ = std::move(run.remake);
  scenes_ = std::move(run.scenes);
  prefs_ = std::move(run.prefs);
  world_ = std::move(run.world);
  startPrefs_ = prefs_->entries();
  if (!options_.world.inputScript.empty()) {
    SavedRun saved = readSavedRun(options_.world.inputScript);
    scriptEntries_ = saved.entries;
    script_.emplace(std::move(saved.entries));
    if (!options_.still) {  // a fixed run of frames has no timeline to steer
      Replay replay;
      replay.saved = saved.start.has_value();
      replay.end = saved.start ? saved.start->frames : script_->lastFrame();
      replay_ = replay;
    }
  }
  joinWorld();
  times_.mark("store and build order");
  if (mixer_) mixer_->hold();  // the scene's sounds wait for its first frame
  world_->start(options_.world.scene);
  times_.mark("scene started");
  if (options_.watch && remake_) startWatching();
}

void PlaySession::joinWorld() {
  // Hours of play keep no more of the log than the debug overlay and a crash report need.
  world_->log().recentLimit = 256;
  if (mixer_) world_->setAudioSink(mixer_.get());
  if (!offscreen_)
    world_->app().openLinkHook = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
}

}  // namespace horde::frontend
