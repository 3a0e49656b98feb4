/*
 * Stores axis values and key states by name, where down_ lasts one frame and held_ lasts until
 * releaseKey or reset.
 */
#include "engine/input.h"

namespace horde {

float Input::axis(const std::string& name) const {
  for (auto& [n, v] : axes_)
    if (n == name) return v;
  return 0;
}

void Input::setAxis(const std::string& name, float value) {
  // Clamped to -1..1, so 2.5 is stored as 1.
  value = value < -1 ? -1 : value > 1 ? 1 : value;
  for (auto& [n, v] : axes_)
    if (n == name) {
      v = value;
      return;
    }
  // Reached for new names alone, which keeps names unique.
  axes_.emplace_back(name, value);
}

void Input::pressKey(const std::string& key) {
  down_.insert(key);
  held_.insert(key);
}

void Input::releaseKey(const std::string& key) { held_.erase(key); }

void Input::reset() {
  down_.clear();
  held_.clear();
  axes_.clear();
  multiTouch_ = false;
  queued_.clear();
}

}  // namespace horde
