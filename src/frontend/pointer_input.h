// Mouse and fingers -> input events. Each pointer (the mouse is one finger)
// presses the control it lands on and holds it until lifted, so a movement
// button and the fire button can be held together. Buttons get Press and,
// on lift, Release; a finger that slides onto another button releases the
// first and presses the second; sliders follow their finger (a health bar
// is a display, not a slider to move: see isDisplaySlider); a text field
// takes focus.
// With the world's multi-touch off, only one finger is followed at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/input.h"
#include "frontend/letterbox.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

class TextEditing;

class PointerInput {
 public:
  static constexpr int64_t kMouse = -1;
  using Emit = std::function<void(InputEvent)>;

  PointerInput(Emit emit, TextEditing& text) : emit_(std::move(emit)), text_(text) {}

  // A pointer goes down at a mapped window point. In the letterbox bars it
  // presses nothing.
  void down(int64_t pointer, const Letterbox::Mapped& at, World& world, const WorldView& view);
  void move(int64_t pointer, const Letterbox::Mapped& at, World& world, const WorldView& view);
  void up(int64_t pointer, World& world);
  // The mouse moved with no button down: hover follows it.
  void hover(const Letterbox::Mapped& at, World& world, const WorldView& view);
  // Window focus lost: every held control is let go.
  void releaseAll(World& world);

  bool holding(int64_t pointer) const { return held_.count(pointer) > 0; }
  size_t heldCount() const { return held_.size(); }

 private:
  struct Held {
    UiHit::Kind kind = UiHit::Kind::None;
    ObjectId id;
    float lastValue = 0;
  };
  void slide(Held& held, Vec2 at, World& world, const WorldView& view);
  void setHover(int64_t pointer, SceneObject* button, World& world);
  void send(InputEvent::Type type, SceneObject& target, double value = 0);

  Emit emit_;
  TextEditing& text_;
  std::map<int64_t, Held> held_;
  std::map<int64_t, ObjectId> hovering_;  // pointer -> button under it
};

// The slider value at a logical x across its rectangle: always within the
// slider's range, however wide, when its ends are finite.
float sliderValueAt(const Slider& slider, const LogicalRect& rect, float x);

}  // namespace horde::frontend
