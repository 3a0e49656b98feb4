// Pacing and presenting: world frames run at a fixed step for the real time
// that passed, and the world drawn into the logical screen, letterboxed into
// the window, captured for pictures.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "frontend/play_session.h"
#include "frontend/png_file.h"

namespace horde::frontend {

void PlaySession::step() {
  World& world = *world_;
  text_.validate(world);
  if (script_) {
    Input scratch;
    script_->queueFrame(world.frame() + 1, scratch);
    for (InputEvent& e : scratch.takeQueued()) emit(std::move(e));
  }
  inputWaiting_ = false;
  if (mixer_) mixer_->hold();
  world.runFrame(kFrameTime);
  if (mixer_) mixer_->release();
  renderer_->observe(world);  // effects and animations follow every world frame
  // A broken recipe ends the run as a closed window does (progress kept), with its error.
  if (sounds_ && failure_.empty()) failure_ = sounds_->error();
  if (world.frame() == 1) times_.mark("first world frame");
}

int PlaySession::advance(double seconds) {
  if (suspended()) {
    owed_ = 0;  // the time away is not made up afterwards
    return 0;
  }
  owed_ += std::min(seconds, 0.25);
  int ran = 0;
  while (owed_ >= kFrameTime && ran < 5 && !finished()) {
    step();
    owed_ -= kFrameTime;
    ++ran;
    if (suspended()) owed_ = 0;
  }
  if (ran == 5) owed_ = 0;
  return ran;
}

PlaySession::Tick PlaySession::tick(double seconds) {
  pump();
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
  out.push_back("F3: hide");
  return out;
}

bool PlaySession::needsRender() const {
  if (changed_ || debug_ || world_->gameTime() != renderedAt_) return true;
  for (SceneObject* o : world_->objects())
    if (const TextField* f = o->get<TextField>(); f && f->focused && o->activeInHierarchy())
      return true;
  return false;
}

void PlaySession::render() {
  changed_ = false;
  renderedAt_ = world_->gameTime();
  SDL_SetRenderTarget(sdlRenderer_, screen_);
  renderer_->draw(*world_);
  hints_->draw(*world_, WorldView::of(*world_), focus_.focused(*world_, WorldView::of(*world_)),
               options_.keyHints);
  if (debug_) renderer_->drawDebug(*world_, debugLines());
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  if (!offscreen_) {
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    Letterbox box = Letterbox::fit(w, h);
    SDL_FRect dst{box.left(), box.top(), box.width(), box.height()};
    SDL_RenderCopyF(sdlRenderer_, screen_, nullptr, &dst);
    SDL_RenderPresent(sdlRenderer_);
  }
  renderer_->endFrame();
  if (times_.enabled() && !shownOnce_) {
    shownOnce_ = true;
    times_.mark("first frame shown");
  }
  if (!offscreen_ && !controllersOpen_) openControllers();
}

SDL_Surface* PlaySession::capture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_SetRenderTarget(sdlRenderer_, screen_);
  int rc =
      SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  if (rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool PlaySession::savePng(const std::string& path, std::string& error) {
  SDL_Surface* s = capture();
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
