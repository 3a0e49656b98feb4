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

struct StillRun {
  std::unique_ptr<PlaySession> session;
  int frames = 0;
  bool drawEach = false;
  int done = 0;
};

void stillFrame(void* arg) {
  auto* run = static_cast<StillRun*>(arg);
  PlaySession& s = *run->session;
  try {
    if (run->drawEach && run->done < run->frames) {  // one a pass, so the page can time each
      s.pump();
      s.step();
      ++run->done;
    } else {  // the frames at once, as a screenshot runs them
      for (; run->done < run->frames && !s.finished(); ++run->done) {
        s.pump();
        s.step();
      }
    }
    if (run->done < run->frames && !s.finished()) {
      s.render();
      return;
    }
    s.render();
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.onStill) Module.onStill();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", e.what());
    emscripten_cancel_main_loop();
    tellPage(1);
  }
}

}  // namespace

void runStillInPage(std::unique_ptr<PlaySession> session, int frames, bool drawEach) {
  auto* run = new StillRun{std::move(session), frames, drawEach};
  // Kept to the end of the page's life: the last picture stays on the canvas.
  emscripten_set_main_loop_arg(&stillFrame, run, 0, false);
}

void runInPage(std::unique_ptr<PlaySession> session) {
  auto* run = new PageRun{std::move(session), SDL_GetPerformanceCounter()};
  // 0 frames per second: the browser's own frame rate. The call returns,
  // so runPlay and main return and the page keeps the runtime.
  emscripten_set_main_loop_arg(&frame, run, 0, false);
}

}  // namespace horde::frontend

#endif
