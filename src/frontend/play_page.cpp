#include "frontend/play_page.h"

#include "engine/text_format.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>

#include "frontend/page_bridge.h"

namespace horde::frontend {

namespace {

struct PageRun {
  std::unique_ptr<PlaySession> session;
  Uint64 last = 0;
  bool shown = false;
};

// The run in progress, for the page's calls between frames.
PageRun* current = nullptr;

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
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
  disconnectPage();
  current = nullptr;
  std::string error;
  if (!run->session->finish(error)) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(error).c_str());
    code = 1;
  }
  if (!run->session->failure().empty()) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(run->session->failure()).c_str());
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
    Uint64 now = SDL_GetPerformanceCounter();
    PlaySession::Tick tick =
        s.tick((now - run->last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    run->last = now;
    if (tick == PlaySession::Tick::Over) return end(run, 0);
    if (tick == PlaySession::Tick::Asleep) return;
    if (!run->shown) {
      run->shown = true;
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(e.what()).c_str());
    end(run, 1);
  }
}

struct StillRun {
  std::unique_ptr<PlaySession> session;
  int frames = 0;
  bool drawEach = false;
};

void stillFrame(void* arg) {
  auto* run = static_cast<StillRun*>(arg);
  try {
    if (!run->session->stepStill(run->frames, run->drawEach)) return;
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.onStill) Module.onStill();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(e.what()).c_str());
    emscripten_cancel_main_loop();
    tellPage(1);
  }
}

// Takes the events waiting now, between animation frames: inside a tap's
// handler (so the page may raise the on-screen keyboard in the same
// gesture) or as the tab is hidden.
void pumpNow(PageRun* run) {
  try {
    run->session->pump();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(e.what()).c_str());
    end(run, 1);
  }
}

// Registered after SDL's own, so SDL has queued the window's hidden or shown
// event. A hidden tab gets no animation frames: the frame that delivers the
// focus and pause notices (mute, the world stands still) runs here and now.
// Back in view, the time away is not made up.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  pumpNow(run);
  if (current != run) return false;
  PlaySession& s = *run->session;
  try {
    // A replay's world hears no such notice (the session mutes it) and keeps to its frames.
    if (e->hidden && !s.suspended() && !s.finished() && !s.replayHoldsWorld()) s.step();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "horde play: %s\n", forTerminal(error.what()).c_str());
    end(run, 1);
    return false;
  }
  run->last = SDL_GetPerformanceCounter();
  return false;
}

}  // namespace

void runStillInPage(std::unique_ptr<PlaySession> session, int frames, bool drawEach) {
  auto* run = new StillRun{std::move(session), frames, drawEach};
  // Kept to the end of the page's life: the last picture stays on the canvas.
  emscripten_set_main_loop_arg(&stillFrame, run, 0, false);
}

void runInPage(std::unique_ptr<PlaySession> session) {
  auto* run = new PageRun{std::move(session), SDL_GetPerformanceCounter()};
  current = run;
  connectPage(*run->session);
  emscripten_set_visibilitychange_callback(run, false, &visibilityChanged);
  // 0 frames per second: the browser's own frame rate. The call returns,
  // so runPlay and main return and the page keeps the runtime.
  emscripten_set_main_loop_arg(&frame, run, 0, false);
}

}  // namespace horde::frontend

// The page's touchend and mouseup handlers call it, after SDL's own have
// queued the finger or button: the game takes them at once.
extern "C" EMSCRIPTEN_KEEPALIVE void horde_page_pump() {
  if (horde::frontend::current) horde::frontend::pumpNow(horde::frontend::current);
}

// The page calls it as the tab closes or reloads (pagehide): the game ends as
// when its window is closed on the desktop, so the totals of what is shown
// reach the store, which the page then makes durable before it goes.
extern "C" EMSCRIPTEN_KEEPALIVE void horde_page_close() {
  using namespace horde::frontend;
  if (!current) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  pumpNow(current);
  if (!current) return;
  PageRun* run = current;
  try {
    if (run->session->closing()) run->session->step();  // the frame that takes the quit
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horde play: %s\n", e.what());
  }
  end(run, 0);
}

#endif
