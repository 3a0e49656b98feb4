// User-interface controls as plain models: what the frontend draws and what
// input changes. No drawing here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/vec.h"

namespace horde {

// Where a screen-space control sits: an anchor on the 1280x720 logical
// screen ("center", "top", "bottom", "left", "right", "top-left",
// "top-right", "bottom-left", "bottom-right"), an offset in logical pixels
// (x right, y up) and a size. With `screenSpace` false the control is drawn
// in the world at its object's position, `size` in world units.
struct ScreenRect {
  std::string anchor = "center";
  Vec2 offset;
  Vec2 size{160, 60};
  bool screenSpace = true;
};

class Label : public Component {
 public:
  static constexpr const char* kClassLabel = "Label";
  std::string text;
  float fontSize = 32;
  Color color = Color::of("#ffffff");
  std::string align = "center";  // "left", "center", "right"
  ScreenRect rect;
  // Bumped at each text change, so a renderer re-makes its texture only then.
  uint64_t revision() const { return revision_; }
  void setText(std::string t);

 private:
  uint64_t revision_ = 0;
};

class Button : public Component {
 public:
  static constexpr const char* kClassLabel = "Button";
  Bindings onPress;
  Bindings onRelease;
  Bindings onHover;
  std::vector<std::string> keys;  // keys that press and release it
  bool interactable = true;
  Picture picture;
  Color color = Color::of("#3a4a5a");
  ScreenRect rect;

  bool pressed() const { return holders_ > 0; }
  bool hovered() const { return hovered_; }

 private:
  friend class World;
  int holders_ = 0;
  bool hovered_ = false;
};

class Slider : public Component {
 public:
  static constexpr const char* kClassLabel = "Slider";
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  Bindings onChange;
  ScreenRect rect;
  // Sets the value, clamped to the range; change bindings run when it moves.
  void setValue(float v);
  void setMax(float m) { maxValue = m; }
  // Fraction of the range shown as filled (0..1).
  float fill() const;
};

class TextField : public Component {
 public:
  static constexpr const char* kClassLabel = "TextField";
  std::string text;
  std::string placeholder;
  int32_t characterLimit = 0;  // in code points; 0 = none
  Bindings onSubmit;
  ScreenRect rect;
  bool focused = false;

  void setText(std::string t);
  // Inserts UTF-8 at the end, cut at the limit; invalid bytes are dropped.
  void insert(const std::string& utf8);
  // Removes the last code point.
  void backspace();
  size_t length() const;  // code points
  uint64_t revision() const { return revision_; }

 private:
  uint64_t revision_ = 0;
};

class Image : public Component {
 public:
  static constexpr const char* kClassLabel = "Image";
  Picture picture;
  Color color = Color::of("#ffffff");
  ScreenRect rect;
};

class SpriteRenderer : public Component {
 public:
  static constexpr const char* kClassLabel = "SpriteRenderer";
  Picture picture;
  Color color = Color::of("#ffffff");
  Vec2 size{1, 1};  // world units
  int32_t sortingOrder = 0;
  bool flipX = false;
};

// The view of the world: centred on its object, `orthographicSize` world
// units from the centre to the top edge.
class Camera : public Component {
 public:
  static constexpr const char* kClassLabel = "Camera";
  float orthographicSize = 5;
  Color background = Color::of("#1e2430");
};

// UTF-8 helpers shared by the text field and the frontend (utf8Sanitize, which cleans what is
// typed, is in engine/text_format.h).
size_t utf8Length(const std::string& s);
void utf8PopBack(std::string& s);

}  // namespace horde
