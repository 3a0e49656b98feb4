// Input of a frame: keys that went down, named axes, on-screen buttons that
// call their bound operations, text fields, sliders, focus and pause. The
// frontend and the input script of `horde sim` both feed it as events.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/handles.h"

namespace horde {

struct InputEvent {
  enum class Type {
    KeyDown,      // name = key ("Space", "Escape", "A", ...)
    KeyUp,        // name = key
    Axis,         // name = axis, value
    Press,        // target = button object
    Release,      // target = button object
    Hover,        // target = button object
    Call,         // target = object path, name = "Behaviour.Operation", argument
    Type,         // target = text field object, text appended
    Backspace,    // target = text field object
    Submit,       // target = text field object
    SetText,      // target = text field object, text replaces
    SliderValue,  // target = slider object, value
    Focus,        // value != 0: focus gained
    Pause,        // value != 0: application paused
    Quit,         // window closed
  };
  Type type = Type::KeyDown;
  std::string target;  // object path ("Canvas/Fire") or name
  ObjectId targetId;   // set by the frontend instead of a path
  std::string name;
  double value = 0;
  std::optional<double> argument;
  std::string text;
};

class Input {
 public:
  // Whether `key` went down in this frame (once per press).
  bool keyDown(const std::string& key) const { return down_.count(key) > 0; }
  bool keyHeld(const std::string& key) const { return held_.count(key) > 0; }
  // Value of a named axis, -1..1; 0 when never set.
  float axis(const std::string& name) const;
  void setAxis(const std::string& name, float value);

  // Several fingers tracked at once when on.
  void setMultiTouch(bool on) { multiTouch_ = on; }
  bool multiTouch() const { return multiTouch_; }

  void queue(InputEvent e) { queued_.push_back(std::move(e)); }
  // Engine internals.
  std::vector<InputEvent> takeQueued() { return std::exchange(queued_, {}); }
  void pressKey(const std::string& key);
  void releaseKey(const std::string& key);
  void endFrame() { down_.clear(); }
  void reset();

 private:
  std::set<std::string> down_;
  std::set<std::string> held_;
  std::vector<std::pair<std::string, float>> axes_;
  bool multiTouch_ = false;
  std::vector<InputEvent> queued_;
};

}  // namespace horde
