// What the browser page and a running game say to each other besides SDL's
// own events: the page's stand-in text field (a phone raises its on-screen
// keyboard only for a real one), the sound gate while the browser holds
// sound back, and a state hook for the page's checks.
#pragma once

#ifdef __EMSCRIPTEN__

#include "frontend/play_session.h"

namespace horde::frontend {

// Hooks `session` up to the page: Module.onTextInput(on, x, y, w, h) hears
// when a text field takes or loses focus; what the page's field receives
// comes back through horde_page_typed; horde_page_state answers
// Module.hordeState(). Until disconnectPage, the session must live.
void connectPage(PlaySession& session);
void disconnectPage();

}  // namespace horde::frontend

#endif
