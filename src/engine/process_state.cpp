/*
 * Holds the time scale and a list of reset callbacks, which one call runs in registration order
 * after putting the scale back to 1.
 */
#include "engine/process_state.h"

#include <vector>

namespace horde {
namespace {

float g_timeScale = 1;

// Built on first use, so static initialisers elsewhere can register at any point of startup.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

float timeScale() { return g_timeScale; }
void setTimeScale(float scale) { g_timeScale = scale < 0 ? 0 : scale; }

bool onProcessReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
  return true;
}

void resetProcessState() {
  g_timeScale = 1;
  for (auto& r : resets()) r();
}

}  // namespace horde
