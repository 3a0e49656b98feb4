// State that lives for the whole process and survives scene loads: the time
// scale, and whatever the game registers (counter events, shared totals, the
// pause flag). Tests reset all of it between cases with one call.
#pragma once

#include <functional>

namespace horde {

// Global time scale: 0 stops physics, waits and scaled frame time.
float timeScale();
void setTimeScale(float scale);

// Registers a reset of some process-lifetime state; returns a dummy so it
// can initialise a static: `static bool r = onProcessReset([]{...});`.
bool onProcessReset(std::function<void()> reset);
// Puts every piece of process-lifetime state back to its start value.
void resetProcessState();

}  // namespace horde
