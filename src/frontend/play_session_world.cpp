// The world side of a play session: the world the host set up, taken once
// the window and sound are open, joined to them and started, and the input
// script it plays.
#include "frontend/play_session.h"

namespace horde::frontend {

void PlaySession::startWorld() {
  RunWorld run = setUp_();
  remake_ = std::move(run.remake);
  scenes_ = std::move(run.scenes);
  prefs_ = std::move(run.prefs);
  world_ = std::move(run.world);
  if (!options_.world.inputScript.empty())
    script_.emplace(readInputScript(options_.world.inputScript));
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
