// Keys -> input events. Keys go to the world by their physical place
// (scancode names: "A", "Space", "Escape", "Left"), so A/D work on any
// keyboard layout. A/D and the left/right arrows drive the axis
// "Horizontal"; buttons that declare a key are pressed by the world itself.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/input.h"

namespace horde::frontend {

class KeyboardInput {
 public:
  using Emit = std::function<void(InputEvent)>;
  explicit KeyboardInput(Emit emit) : emit_(std::move(emit)) {}

  void down(const std::string& key);  // repeats of a held key are ignored
  void up(const std::string& key);
  // Window focus lost: every held key goes up.
  void releaseAll();
  float horizontal() const { return axis_; }

 private:
  void updateAxis();
  Emit emit_;
  std::set<std::string> held_;
  float axis_ = 0;
};

}  // namespace horde::frontend
