#include "frontend/play.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/text_format.h"
#include "frontend/play_page.h"
#include "frontend/play_session.h"

namespace horde {

using frontend::kFrameTime;
using frontend::PlaySession;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "horde play: %s\n", forTerminal(message).c_str());
  return 1;
}

int screenshot(PlaySession& s, const PlayOptions& options) {
  s.stepStill(options.frames, false);
  std::string error;
  bool saved = s.savePng(options.screenshot, error);
  if (!saved) fail(error);
  if (!s.finish(error)) return fail(error);
  return saved ? 0 : 1;
}

// `frames` world frames one after another, then the last picture stays until
// the window is closed; the page runs the same in its own loop.
int still(PlaySession& s, const PlayOptions& options) {
  while (!s.stepStill(options.frames, options.drawEveryFrame)) {
  }
  while (!s.closing()) {
    SDL_WaitEventTimeout(nullptr, 250);
    s.pump();
  }
  std::string error;
  if (!s.finish(error)) return fail(error);
  return s.failure().empty() ? 0 : fail(s.failure());
}

int interactive(PlaySession& s) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (true) {
    Uint64 now = SDL_GetPerformanceCounter();
    PlaySession::Tick tick = s.tick((now - last) / frequency);
    last = now;
    if (tick == PlaySession::Tick::Over) break;
    if (tick == PlaySession::Tick::Asleep) {
      SDL_WaitEventTimeout(nullptr, 250);  // asleep until the window comes back
      continue;
    }
    double work = (SDL_GetPerformanceCounter() - now) / frequency;
    double owed = s.owedTime();
    if (owed + work < kFrameTime) SDL_Delay(static_cast<Uint32>((kFrameTime - owed - work) * 1000));
  }
  std::string error;
  if (!s.finish(error)) return fail(error);
  if (!s.failure().empty()) return fail(s.failure());
  return 0;
}

}  // namespace

int runPlay(const PlayOptions& options, WorldSetUp setUp) {
  std::unique_ptr<PlaySession> session;
  try {
    session = std::make_unique<PlaySession>(options, std::move(setUp));
#ifdef __EMSCRIPTEN__
    if (options.screenshot.empty()) {  // the page runs the loop; this returns at once
      if (options.still) {
        frontend::runStillInPage(std::move(session), options.frames, options.drawEveryFrame);
      } else {
        frontend::runInPage(std::move(session));
      }
      return 0;
    }
#endif
    if (!options.screenshot.empty()) return screenshot(*session, options);
    return options.still ? still(*session, options) : interactive(*session);
  } catch (const std::exception& e) {
    fail(e.what());
    session.reset();  // after the message: it may add where the recording went
    return 1;
  }
}

}  // namespace horde
