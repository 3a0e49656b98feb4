// `horde play` in the browser page. The page owns the loop there: a frame
// of the game runs in each of the browser's animation frames, and runPlay
// returns as soon as the first is scheduled.
#pragma once

#ifdef __EMSCRIPTEN__

#include <memory>

#include "frontend/play_session.h"

namespace horde::frontend {

// Takes the session over and runs it frame by frame until the game quits or
// fails; then the session finishes. The page hears of the first frame shown
// through Module.onFirstFrame() and of the end through
// Module.onGameEnd(exitCode), where it defines them.
void runInPage(std::unique_ptr<PlaySession> session);

// Fixed frames for pictures and timings: one world frame per animation frame
// (each drawn when `drawEach`), `frames` in all, whatever the clock says; the
// last is drawn, the loop stops, and the page hears of it through
// Module.onStill(). The session stays open with that picture on the canvas.
void runStillInPage(std::unique_ptr<PlaySession> session, int frames, bool drawEach);

}  // namespace horde::frontend

#endif
