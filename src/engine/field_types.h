// Value types that designer fields may hold besides numbers, text and vectors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
