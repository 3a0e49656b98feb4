#include "frontend/play_page.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdio>
#include <exception>

namespace horde::frontend {

namespace {

struct PageRun {
  std::unique_ptr<PlaySession> session;
  Uint64 last = 0;
  bool shown = false;
};

// Tells the page the game is over, with the exit code horde play would give.
void tellPage(int code) {
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      code);
}

void end(PageRun* run, int code) {
  emscripten_cancel_main_loop();
  std::string error;
  if (!run->session->finish(error)) {
    std::fprintf(stderr, "horde play: %s\n", error.c_str());
    code = 1;
  }
  if (!run->session->failure().empty()) {
    std::fprintf(stderr, "horde play: %s\n", run->session->failure().c_str());
    code = 1;
  }
  delete run;  // after the messages: the session may add where a recording went
  tellPage(code);
}

// One pass of the desktop loop; the browser calls it once per animation frame
// and waits between them itself.
void frame(void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  PlaySession& s = *run->session;
  try {
    s.pump();
    if (s.closing()) {
      s.step();  // the frame that takes the quit, as a replay will run it
      return end(run, 0);
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    s.advance((now - run->last) / frequency);
    run->last = now;
    if (s.finished()) return end(run, 0);
    if (s.suspended()) return;
    s.render();
    if (!run->shown) {
      run->shown = true;
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
    }
    s.noteFrameTime((SDL_GetPerformanceCounter() - now) / frequency * 1000);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", e.what());
    end(run, 1);
  }
}

}  // namespace

void runInPage(std::unique_ptr<PlaySession> session) {
  auto* run = new PageRun{std::move(session), SDL_GetPerformanceCounter()};
  // 0 frames per second: the browser's own frame rate. The call returns,
  // so runPlay and main return and the page keeps the runtime.
  emscripten_set_main_loop_arg(&frame, run, 0, false);
}

}  // namespace horde::frontend

#endif
