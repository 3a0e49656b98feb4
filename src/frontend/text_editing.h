// Typing into a text field. A field takes focus when a finger lands on it
// and loses it on a press elsewhere, Enter (which submits) or Escape; the
// platform's text input (on-screen keyboard, input method) runs only while
// a field has focus. Text arrives as UTF-8 chunks that may end inside a
// character; only whole characters reach the field.
#pragma once

#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frontend/letterbox.h"

namespace horde::frontend {

// Collects UTF-8 bytes and hands out whole code points only.
class Utf8Assembler {
 public:
  // Appends `bytes`; returns the complete characters so far.
  std::string feed(const std::string& bytes);
  bool pending() const { return !tail_.empty(); }
  void clear() { tail_.clear(); }

 private:
  std::string tail_;
};

class TextEditing {
 public:
  using Emit = std::function<void(InputEvent)>;
  // Turns the platform's text input on (with the field's rectangle, for the
  // input method's window) or off.
  using Switch = std::function<void(bool on, const LogicalRect& where)>;

  TextEditing(Emit emit, Switch textInput)
      : emit_(std::move(emit)), switch_(std::move(textInput)) {}

  void focus(World& world, SceneObject& field, const LogicalRect& where);
  void blur(World& world);
  bool active() const { return field_.valid(); }
  ObjectId field() const { return field_; }
  // Once a frame: a field that was destroyed or hidden loses focus.
  void validate(World& world);

  // A chunk of typed text (SDL_TEXTINPUT).
  void text(World& world, const std::string& utf8);
  // A key while a field has focus; true when editing used it.
  // Keys by scancode name: "Backspace", "Return", "Keypad Enter", "Escape".
  bool key(World& world, const std::string& name);

 private:
  TextField* current(World& world) const;
  void send(InputEvent::Type type, World& world, std::string text = {});

  Emit emit_;
  Switch switch_;
  ObjectId field_;
  Utf8Assembler utf8_;
};

}  // namespace horde::frontend
