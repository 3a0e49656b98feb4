#include "frontend/keyboard_input.h"

#include <vector>

namespace horde::frontend {

void KeyboardInput::down(const std::string& key) {
  if (key.empty() || !held_.insert(key).second) return;
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.name = key;
  emit_(std::move(e));
  updateAxis();
}

void KeyboardInput::up(const std::string& key) {
  if (!held_.erase(key)) return;
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.name = key;
  emit_(std::move(e));
  updateAxis();
}

void KeyboardInput::releaseAll() {
  std::vector<std::string> keys(held_.begin(), held_.end());
  for (const std::string& k : keys) up(k);
}

void KeyboardInput::updateAxis() {
  bool left = held_.count("A") || held_.count("Left");
  bool right = held_.count("D") || held_.count("Right");
  float value = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  if (value == axis_) return;
  axis_ = value;
  InputEvent e;
  e.type = InputEvent::Type::Axis;
  e.name = "Horizontal";
  e.value = value;
  emit_(std::move(e));
}

}  // namespace horde::frontend
