// Reads the single values of a scene file: numbers, text, vectors, layer
// masks and, through the scene being built, references and bindings. Every
// failure is a SceneError naming the file, the place and what was expected.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "content/json_path.h"
#include "content/json_tree.h"
#include "engine/class_registry.h"

namespace horde {

class World;
struct AssetNames;

// "the number 3", "a list", ... for messages.
std::string describeJson(const JsonNode& v);

template <class Names>
std::string joinNames(const Names& names) {
  std::string s;
  for (const auto& n : names) {
    if (!s.empty()) s += ", ";
    s += n;
  }
  return s;
}

// The keys a JSON object may have, in the order the messages list them.
template <size_t N>
using KeySet = std::array<std::string_view, N>;

class SceneValues {
 public:
  SceneValues(World& world, const AssetNames* assets) : world_(world), assets_(assets) {}

  [[noreturn]] void fail(const JsonPath& path, const std::string& what) const;
  // A finite number a float holds, within `range` when given (each
  // coordinate of a vector).
  float number(const JsonNode& v, const JsonPath& path, const FieldRange* range = nullptr) const;
  const std::string& string(const JsonNode& v, const JsonPath& path) const;
  Vec2 vec2(const JsonNode& v, const JsonPath& path, const FieldRange* range = nullptr) const;
  Vec3 vec3(const JsonNode& v, const JsonPath& path, float defaultZ = 0,
            const FieldRange* range = nullptr) const;
  LayerMask layerMask(const JsonNode& v, const JsonPath& path) const;
  // Refuses `value` outside `range`, naming the range.
  void checkRange(double value, const FieldRange& range, const JsonPath& path) const;
  // The values of `obj`'s keys in `allowed`'s order (null when absent); any
  // other key is an error.
  template <size_t N>
  std::array<const JsonNode*, N> keys(const JsonNode& obj, const JsonPath& path,
                                      const KeySet<N>& allowed) const {
    std::array<const JsonNode*, N> values{};
    for (const JsonNode& member : obj) {
      auto found = std::find(allowed.begin(), allowed.end(), member.key());
      if (found == allowed.end())
        fail(path / member.key(), "unknown key; expected one of: " + joinNames(allowed));
      values[found - allowed.begin()] = &member;
    }
    return values;
  }

  // A scene object or template by path or name; null reads as an empty reference.
  virtual ObjectRef objectRef(const JsonNode& v, const JsonPath& path, bool wantTemplate) = 0;
  virtual Bindings bindings(const JsonNode& v, const JsonPath& path) = 0;

  World& world() const { return world_; }
  const AssetNames* assets() const { return assets_; }

 protected:
  ~SceneValues() = default;

  World& world_;
  const AssetNames* assets_;
  const std::string* file_ = nullptr;  // the file being read
};

}  // namespace horde
