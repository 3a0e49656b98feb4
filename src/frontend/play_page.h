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

}  // namespace horde::frontend

#endif
