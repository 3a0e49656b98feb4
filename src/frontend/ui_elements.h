// The controls of a world in drawing order, and which one a point hits.
// World-space controls come first, then screen-space ones; within each,
// objects in creation order and, on one object, Image, Button, Slider,
// TextField, Label. Later entries are drawn over earlier ones. The panel of a
// pause menu (and what is on it) comes after every other screen-space control.
#pragma once

#include <vector>

#include "frontend/screen_layout.h"

namespace horde::frontend {

enum class UiKind { Image, Button, Slider, TextField, Label };

struct UiElement {
  SceneObject* object = nullptr;
  Component* component = nullptr;
  UiKind kind = UiKind::Image;
  LogicalRect rect;
};

std::vector<UiElement> uiElements(const World& world, const WorldView& view);

// A slider that a health bar on its object drives shows a value and is no
// control: a finger or the mouse passes over it as over a text.
bool isDisplaySlider(const SceneObject& o);

// What a finger at a logical point lands on. A hit on a picture or text
// goes to the nearest Button, Slider (not a display) or TextField on its own object or an
// ancestor (a button's icon and caption press the button). A picture with
// no such control stops the finger (a panel covers what lies behind it); a
// text with none lets it through.
struct UiHit {
  enum class Kind { None, Button, Slider, TextField, Blocked };
  Kind kind = Kind::None;
  SceneObject* object = nullptr;  // the control's object
  LogicalRect rect;               // the control's rectangle
};

UiHit pick(const std::vector<UiElement>& elements, Vec2 logical);

}  // namespace horde::frontend
