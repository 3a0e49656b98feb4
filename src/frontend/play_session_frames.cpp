// Pacing and presenting: world frames run at a fixed step for the real time
// that passed, and the world drawn at the window's size, the logical screen
// letterboxed in it (screen_output.h), captured for pictures.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/text_format.h"
#include "frontend/logical_scale.h"
#include "frontend/play_session.h"
#include "frontend/png_file.h"

namespace horde::frontend {

void PlaySession::step() { runWorldFrame(true); }

void PlaySession::runWorldFrame(bool present) {
  World& world = *world_;
  text_.validate(world);
  if (script_) {
    Input scratch;
    script_->queueFrame(world.frame() + 1, scratch);
    for (InputEvent& e : scratch.takeQueued()) deliver(std::move(e));
  }
  inputWaiting_ = false;
  if (!present) {  // a seek on its way: no sound, no effects
    world.runFrame(kFrameTime);
    return;
  }
  if (mixer_) mixer_->hold();
  world.runFrame(kFrameTime);
  if (mixer_) mixer_->release();
  renderer_->observe(world);  // effects and animations follow every world frame
  moments_->observe(world, *output_);
  // A broken recipe ends the run as a closed window does (progress kept), with its error.
  // Under --watch it is shown until the recipe is mended.
  if (sounds_ && failure_.empty()) {
    if (!reload_)
      failure_ = sounds_->error();
    else if (std::string error = sounds_->error(); !error.empty())
      reload_->setProblem("sounds", {"error: " + error});
  }
  if (world.frame() == 1) times_.mark("first world frame");
}

int PlaySession::advance(double seconds) {
  applyPendingSeek();
  if (seekTo_) return 0;  // still on its way
  if (suspended()) {
    owed_ = 0;  // the time away is not made up afterwards
    return 0;
  }
  if (inspector_.paused()) {
    owed_ = 0;  // the time stood still is not made up afterwards
    return stepPaused();
  }
  // A replay runs at its speed (up to 40 frames a pass at 8x) and stands at a saved run's end.
  double speed = 1;
  int most = 5;
  if (replay_) {
    if (replay_->saved && world_->frame() >= replay_->end && replay_->playing) {
      replay_->playing = false;
      replaySound();
    }
    if (!replay_->playing) {
      owed_ = 0;
      return 0;
    }
    speed = replay_->factor();
    most = static_cast<int>(5 * std::max(1.0, speed));
  }
  owed_ += std::min(seconds, 0.25) * speed;
  int ran = 0;
  while (owed_ >= kFrameTime && ran < most && !finished()) {
    if (replay_ && replay_->saved && world_->frame() >= replay_->end) {
      replay_->playing = false;
      replaySound();
      changed_ = true;
      owed_ = 0;
      break;
    }
    step();
    owed_ -= kFrameTime;
    ++ran;
    if (suspended()) owed_ = 0;
  }
  if (ran == most) owed_ = 0;
  return ran;
}

PlaySession::Tick PlaySession::tick(double seconds) {
  pump();
  followFiles();
  if (closing()) {
    step();  // the frame that takes the quit, as a replay will run it
    return Tick::Over;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 start = SDL_GetPerformanceCounter();
  advance(seconds);
  if (finished()) return Tick::Over;
  if (suspended()) return Tick::Asleep;
  if (!needsRender()) return Tick::Drawn;  // paused or still: the last picture stays
  render();
  noteFrameTime((SDL_GetPerformanceCounter() - start) / frequency * 1000);
  return Tick::Drawn;
}

bool PlaySession::stepStill(int frames, bool drawEach) {
  if (drawEach && stillFrames_ < frames) {  // one a pass, so the host can time each
    pump();
    step();
    ++stillFrames_;
  } else {  // the frames at once, as a screenshot runs them
    for (; stillFrames_ < frames && !finished(); ++stillFrames_) {
      pump();
      step();
    }
  }
  render();
  return stillFrames_ >= frames || finished();
}

void PlaySession::noteFrameTime(double ms) {
  frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
}

std::vector<std::string> PlaySession::debugLines() {
  World& w = *world_;
  int bodies = w.physics().native().GetBodyCount();
  char line[160];
  std::vector<std::string> out;
  std::snprintf(line, sizeof line, "frame %.2f ms, world frame %llu", frameMs_,
                static_cast<unsigned long long>(w.frame()));
  out.push_back(line);
  std::snprintf(line, sizeof line, "objects %zu, bodies %d", w.objects().size(), bodies);
  out.push_back(line);
  std::snprintf(line, sizeof line, "scene %d \"%s\", game time %.2f s", w.scenes().activeIndex(),
                w.scenes().activeName().c_str(), w.gameTime());
  out.push_back(line);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  std::snprintf(line, sizeof line, "renderer %s, video %s", info.name ? info.name : "?",
                SDL_GetCurrentVideoDriver());
  out.push_back(line);
  if (reload_) out.push_back("watching the scene's files (--watch)");
  return out;
}

uint64_t PlaySession::pictureDigest() {
  uint64_t d = renderer_->digest(*world_);
  for (const std::string& total : wallet_->totals(*world_))
    d = (d ^ std::hash<std::string>{}(total)) * 1099511628211ull;
  if (replay_) d = (d ^ world_->frame()) * 1099511628211ull;  // the replay bar counts frames
  return d;
}

bool PlaySession::needsRender() {
  if (changed_ || inspector_.shown() || moments_->playing(*world_) || !notice_.empty()) return true;
  for (SceneObject* o : world_->objects())
    if (const TextField* f = o->get<TextField>(); f && f->focused && o->activeInHierarchy())
      return true;
  return pictureDigest() != renderedDigest_;
}

void PlaySession::render() {
  changed_ = false;
  ++framesDrawn_;
  renderedDigest_ = pictureDigest();
  followWindowSize();
  Letterbox box = output_->begin();
  renderer_->draw(*world_, box, output_->pixels());
  {
    LogicalScale scaled(sdlRenderer_, box);
    wallet_->draw(*world_);
    hints_->draw(*world_, WorldView::of(*world_), focus_.focused(*world_, WorldView::of(*world_)),
                 options_.keyHints);
  }
  moments_->draw(*world_, box);
  {
    LogicalScale scaled(sdlRenderer_, box);
    drawShare();
  }
  float scale = windowLetterbox().scale();
  if (inspector_.shown()) {
    renderer_->drawDebug(*world_, debugLines(), scale);
    renderer_->drawInspector(*world_, inspector_.selected(*world_), inspector_.lines(*world_),
                             inspector_.scroll(), scale);
  }
  if (reload_) {
    std::vector<std::string> problems = reload_->problems();
    for (std::string& line : problems) line = forTerminal(line);
    renderer_->drawProblems(problems, scale);
  }
  output_->end(!offscreen_);
  if (!offscreen_) SDL_RenderPresent(sdlRenderer_);
  renderer_->endFrame();
  if (times_.enabled() && !shownOnce_) {
    shownOnce_ = true;
    times_.mark("first frame shown");
  }
  if (!offscreen_ && !controllersOpen_) {
    openSound();
    openControllers();
#ifndef __EMSCRIPTEN__
    if (sounds_) sounds_->renderInBackground();  // after the first frame (play_session.cpp)
#endif
  }
}

SDL_Surface* PlaySession::capture() { return output_->readLogical(); }

SDL_Surface* PlaySession::captureWindow() { return output_->read(); }

bool PlaySession::savePng(const std::string& path, std::string& error) {
  SDL_Surface* s = options_.windowWidth > 0 ? captureWindow() : capture();
  if (!s) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  bool ok = writePng(s, path, error);
  SDL_FreeSurface(s);
  return ok;
}

bool PlaySession::finish(std::string& error) {
  if (finished_) return true;
  finished_ = true;
  world_->shutdown();
  if (options_.recordScript.empty()) return true;
  if (!recorder_.write(options_.recordScript, error)) return false;
  if (recorder_.leftOut() > 0)
    std::fprintf(stderr, "horde play: %s\n", recorder_.leftOutNote().c_str());
  return true;
}

}  // namespace horde::frontend
