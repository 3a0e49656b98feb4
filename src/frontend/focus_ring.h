// The one focus of the screen's buttons for input without a pointer: the
// game pad's d-pad and stick and the keyboard's arrows and Tab move it, the
// pad's A and the keyboard's Enter press the button it is on. It only moves
// where the pad and the keys do not drive the game (see inPlay).
#pragma once

#include <functional>
#include <map>

#include "engine/input.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

class FocusRing {
 public:
  using Emit = std::function<void(InputEvent)>;
  explicit FocusRing(Emit emit) : emit_(std::move(emit)) {}

  // The button in focus; nullptr when none (or it is gone or hidden).
  SceneObject* focused(World& world, const WorldView& view);
  // A pointer was used: the focus highlight goes away.
  void clear() { focus_ = {}; }
  // Onto the button of `id` (from a stop the window draws itself).
  void set(ObjectId id) { focus_ = id; }
  // To the nearest button in `direction` (x right, y up); from none, to the
  // one nearest the middle of the screen.
  void move(Vec2 direction, World& world, const WorldView& view);
  // To the next button in reading order (rows from the top, each from the
  // left), or the one before; round at the ends.
  void step(bool forward, World& world, const WorldView& view);
  // `holder` (a pad, the keyboard) presses the focused button and holds it
  // until release(holder); with nothing in focus the first press only shows
  // the focus.
  void press(int holder, World& world, const WorldView& view);
  void release(int holder, World& world);

 private:
  Emit emit_;
  ObjectId focus_;
  std::map<int, ObjectId> held_;  // holder -> the button it holds down
};

}  // namespace horde::frontend
