// Keys -> input events. Keys go to the world by their physical place
// (scancode names: "A", "Space", "Escape", "Left"), so A/D work on any
// keyboard layout. A/D and the left/right arrows drive the axis
// "Horizontal"; buttons that declare a key are pressed by the world itself.
// Game pads hold keys too, each as a source of its own: a key goes down
// with its first holder and up with its last.
// The keyboard's own keys (key()) move the focus ring where the pad's d-pad
// does (menus and pause, see inPlay): the arrows by direction, Tab and
// Shift+Tab in reading order, and Enter presses the button in focus. With
// nothing in focus Enter is a key as before (buttons that declare it), and
// in a level the arrows run.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/input.h"
#include "frontend/focus_ring.h"

namespace horde::frontend {

class KeyboardInput {
 public:
  using Emit = std::function<void(InputEvent)>;
  static constexpr int kKeyboard = 0;
  KeyboardInput(Emit emit, FocusRing& focus) : emit_(std::move(emit)), focus_(focus) {}

  // A key of the keyboard itself went down or up (repeats are the caller's to drop).
  void key(const std::string& name, bool down, bool shift, World& world, const WorldView& view);

  void down(const std::string& key, int source = kKeyboard);  // repeats are ignored
  void up(const std::string& key, int source = kKeyboard);
  // Every key `source` holds goes up.
  void releaseSource(int source);
  // Window focus lost: every held key goes up.
  void releaseAll();
  bool held(const std::string& key) const { return holders_.count(key) > 0; }
  float horizontal() const { return axis_; }

 private:
  void updateAxis();
  Emit emit_;
  FocusRing& focus_;
  std::map<std::string, std::set<int>> holders_;  // key -> sources holding it
  float axis_ = 0;
};

}  // namespace horde::frontend
