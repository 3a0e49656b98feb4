// `horde play --watch`: between frames, what changed on disk is reloaded
// (content/live_reload.h does the world's part, the same as without a
// window): a rebuilt world joined to the window, pictures, dressing and
// sounds swapped in place, and what does not read kept on screen.
#include <cstdio>

#include "engine/text_format.h"
#include "frontend/play_session.h"

namespace horde::frontend {

// The session's world, its scenes, store and remake lent as one RunWorld,
// and taken back however the borrower returns.
class PlaySession::LentRun {
 public:
  explicit LentRun(PlaySession& s)
      : run{std::move(s.remake_), std::move(s.scenes_), std::move(s.prefs_), std::move(s.world_)},
        session_(s) {}
  ~LentRun() {
    session_.remake_ = std::move(run.remake);
    session_.scenes_ = std::move(run.scenes);
    session_.prefs_ = std::move(run.prefs);
    session_.world_ = std::move(run.world);
  }
  LentRun(const LentRun&) = delete;
  LentRun& operator=(const LentRun&) = delete;

  RunWorld run;

 private:
  PlaySession& session_;
};

void PlaySession::startWatching() {
  {
    LentRun lent(*this);
    reload_ = std::make_unique<LiveReload>(lent.run, options_.world, kFrameTime);
  }
  std::fprintf(stderr, "horde play: watching the scene's files%s\n",
               reload_->polling() ? " (by their modification times)" : "");
}

void PlaySession::followFiles() {
  if (!reload_) return;
  LiveReload::Update update;
  SceneObject* selected = inspector_.selected(*world_);
  std::string selectedPath = selected ? selected->path() : "";
  {
    LentRun lent(*this);
    update = reload_->poll(lent.run, script_);
  }
  if (!update.any()) return;
  changed_ = true;
  if (update.world) {
    // The inspector follows its object into the new world, by its path.
    inspector_.select(selectedPath.empty() ? nullptr : world_->findByPath(selectedPath, false));
    joinWorld();
    if (mixer_) {  // the replay ran silent: what it left sounding sounds on
      if (update.listener)
        mixer_->listenerChanged(update.listener->volume, update.listener->paused);
      for (auto& [source, clip] : update.sounding) mixer_->play(*source, clip, false);
    }
    makeDrawers();  // their memory of objects was the old world's
  }
  if (update.pictures) swapPictures();
  if (update.sounds) swapSounds();
  if (update.problems) {
    std::vector<std::string> problems = reload_->problems();
    for (const std::string& line : problems)
      std::fprintf(stderr, "horde play: %s\n", forTerminal(line).c_str());
    if (problems.empty()) std::fprintf(stderr, "horde play: every file reads again\n");
  }
}

void PlaySession::swapPictures() {
  try {
    auto bank = std::make_unique<SpriteBank>(sdlRenderer_, options_.world.dataDir / "sprites");
    moments_.reset();  // they draw from the old pictures
    wallet_.reset();
    renderer_.reset();
    sprites_ = std::move(bank);
    makeDrawers();
    reload_->setProblem("pictures", {});
  } catch (const std::exception& e) {
    reload_->setProblem("pictures", {std::string("error: ") + e.what()});
  }
}

void PlaySession::swapSounds() {
  if (!sounds_) return;  // playing without sound
  try {
#ifdef __EMSCRIPTEN__
    auto bank = std::make_unique<SoundBank>(options_.world.dataDir / "sounds", false);
#else
    auto bank = std::make_unique<SoundBank>(options_.world.dataDir / "sounds");
#endif
    if (mixer_) mixer_->useBank(*bank);
    sounds_ = std::move(bank);
    reload_->setProblem("sounds", {});
  } catch (const std::exception& e) {
    reload_->setProblem("sounds", {std::string("error: ") + e.what()});
  }
}

}  // namespace horde::frontend
