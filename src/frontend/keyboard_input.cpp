/*
 * Turns keys held by several sources into KeyDown, KeyUp and axis events, after menus have had
 * first pick of the arrows, Tab and Enter for the focus ring. It all rests on the map of holders:
 * a key is in it while some source holds it, so events go out just on the first hold and the last
 * release. The axis is worked out anew from that map after each such change.
 */
#include "frontend/keyboard_input.h"

#include <vector>

#include "frontend/ui_navigation.h"

namespace horde::frontend {
namespace {

// Arrow keys and the way each moves the focus (x right, y up).
struct Arrow {
  const char* key;
  Vec2 direction;
};
constexpr Arrow kArrows[] = {
    {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};

bool isEnter(const std::string& key) { return key == "Return" || key == "Keypad Enter"; }

}  // namespace

void KeyboardInput::key(const std::string& name, bool down, bool shift, World& world,
                        const WorldView& view) {
  // Releases skip the menu test: a key pressed in play and let go in a menu must still leave the
  // map. up() ignores a key that this source does not hold.
  if (!down) {
    if (isEnter(name)) focus_.release(kKeyboard, world);
    up(name);
    return;
  }
  if (!inPlay(world)) {
    for (const Arrow& a : kArrows)
      if (name == a.key) {
        focus_.move(a.direction, world, view);
        return;
      }
    if (name == "Tab") {
      focus_.step(!shift, world, view);
      return;
    }
    if (isEnter(name) && focus_.focused(world, view)) {
      focus_.press(kKeyboard, world, view);
      return;
    }
  }
  this->down(name);
}

void KeyboardInput::down(const std::string& key, int source) {
  if (key.empty()) return;
  std::set<int>& holders = holders_[key];
  bool first = holders.empty();
  holders.insert(source);
  if (!first) return;
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.name = key;
  emit_(std::move(e));
  updateAxis();
}

void KeyboardInput::up(const std::string& key, int source) {
  auto it = holders_.find(key);
  // With sources 0 and 1 on "A", the first release leaves one holder and sends nothing; the second
  // empties the set and sends KeyUp.
  if (it == holders_.end() || !it->second.erase(source) || !it->second.empty()) return;
  holders_.erase(it);
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.name = key;
  emit_(std::move(e));
  updateAxis();
}

void KeyboardInput::releaseSource(int source) {
  std::vector<std::string> keys;
  for (auto& [key, holders] : holders_)
    if (holders.count(source)) keys.push_back(key);
  for (const std::string& k : keys) up(k, source);
}

void KeyboardInput::releaseAll() {
  while (!holders_.empty()) {
    auto& [key, holders] = *holders_.begin();
    // Copied, as up() erases the entry the reference points into.
    std::string k = key;
    holders.clear();
    holders.insert(kKeyboard);
    up(k, kKeyboard);
  }
}

void KeyboardInput::updateAxis() {
  bool left = held("A") || held("Left");
  bool right = held("D") || held("Right");
  // A and D together give 1 - 1 = 0.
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
