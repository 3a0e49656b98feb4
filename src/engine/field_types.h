// Value types that designer fields may hold besides numbers, text and vectors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handles.h"

namespace horde {

// A set of collision layers, one bit per layer index.
struct LayerMask {
  uint32_t bits = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

// A picture by name (data/sprites/<name>.txt); empty means none.
struct Picture {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A sound clip by name (data/sounds/<name>.json); empty means none.
struct SoundClip {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const SoundClip&, const SoundClip&) = default;
};

// A colour's channels, 0..255 each.
struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Rgba, Rgba) = default;
};

// A colour as level data writes it, "#rrggbb" or "#rrggbbaa" (hex digits of
// either case), with its channels read at load. `text` is kept as written,
// for the dump.
struct Color {
  std::string text = "#ffffff";
  uint8_t r = 255, g = 255, b = 255, a = 255;

  // The colour `text` names, or nullopt when it is not of that form.
  static std::optional<Color> parse(std::string_view text);
  // A colour the code itself names (defaults); a malformed one is a logic error.
  static Color of(std::string_view text);
  Rgba rgba() const { return {r, g, b, a}; }
  friend bool operator==(const Color& x, const Color& y) { return x.text == y.text; }
};

// A button (or slider, field) event bound to an operation of a behaviour:
// the component of class `behaviour` on `target`, operation `operation`.
struct Binding {
  ObjectRef target;
  std::string behaviour;
  std::string operation;
  std::optional<double> argument;
};
using Bindings = std::vector<Binding>;

}  // namespace horde
