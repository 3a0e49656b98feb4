/*
 * Turns JSON nodes into the numbers, strings, vectors and layer masks a scene is built from,
 * checking each on the way. A bad value throws a SceneError through `fail`, with the file, the
 * place in it and what was expected. `file_` must therefore point at the document being read
 * before a value is asked for; the scene builder sets it again whenever it moves to another
 * document. Vectors go through `number` for their parts, so they share its checks.
 */
#include "content/scene_values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "content/scene_reader.h"
#include "engine/text_format.h"
#include "engine/world.h"

namespace horde {

namespace {
// The shortest text that reads back as `value`: 0, -1, 1e+06.
std::string formatNumber(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "?";
}
}  // namespace

// Strings and numbers are shown with their value, as JSON writes them; lists and objects only by
// kind, which keeps messages short.
std::string describeJson(const JsonNode& v) {
  switch (v.type()) {
    case JsonNode::Type::Null:
      return "null";
    case JsonNode::Type::Boolean:
      return "a boolean";
    case JsonNode::Type::String:
      return "the string " + v.toJson().dump();
    case JsonNode::Type::Array:
      return "a list";
    case JsonNode::Type::Object:
      return "an object";
    default:
      return "the number " + v.toJson().dump();
  }
}

// Does not return: callers go on to use the value as if the check had passed. The document's root
// has an empty path, shown as "/".
void SceneValues::fail(const JsonPath& path, const std::string& what) const {
  std::string p = path.str();
  throw SceneError(*file_, p.empty() ? "/" : p, what);
}

float SceneValues::number(const JsonNode& v, const JsonPath& path, const FieldRange* range) const {
  if (!v.is_number()) fail(path, "expected a number, got " + describeJson(v));
  double d = v.get<double>();
  // Tested as a double, before narrowing, so rounding to float cannot pull a value just outside
  // the range onto its edge.
  if (range) checkRange(d, *range, path);
  // Beyond float range the conversion is undefined, and an infinite value
  // breaks physics and layout alike.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    fail(path, "expected a finite number within float range, got " + describeJson(v));
  return static_cast<float>(d);
}

const std::string& SceneValues::string(const JsonNode& v, const JsonPath& path) const {
  if (!v.is_string()) fail(path, "expected a string, got " + describeJson(v));
  // The caller gets a reference to the node's own text, so it must not outlive the document.
  const std::string& text = v.get_ref<const std::string&>();
  if (std::string problem = utf8Problem(text); !problem.empty())
    fail(path, "expected text in UTF-8, got a string " + problem);
  return text;
}

Vec2 SceneValues::vec2(const JsonNode& v, const JsonPath& path, const FieldRange* range) const {
  if (!v.is_array() || v.size() != 2) fail(path, "expected [x, y], got " + describeJson(v));
  return {number(v[0], path / 0u, range), number(v[1], path / 1u, range)};
}

Vec3 SceneValues::vec3(const JsonNode& v, const JsonPath& path, float defaultZ,
                       const FieldRange* range) const {
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    fail(path, "expected [x, y] or [x, y, z], got " + describeJson(v));
  // The range applies to the parts given, not to `defaultZ`. The builder passes 1 for a scale, so
  // [2, 3] becomes (2, 3, 1).
  return {number(v[0], path / 0u, range), number(v[1], path / 1u, range),
          v.size() == 3 ? number(v[2], path / 2u, range) : defaultZ};
}

LayerMask SceneValues::layerMask(const JsonNode& v, const JsonPath& path) const {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The mask sets the low 16 bits, layers 0 to 15. Any other single word falls through to the
    // list check and fails there.
    if (s == "everything") return LayerMask{0xFFFFu};
    if (s == "nothing") return LayerMask{};
  }
  if (!v.is_array()) fail(path, "expected a list of layer names, \"everything\" or \"nothing\"");
  LayerMask m;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string& n = string(v[i], path / i);
    int index = world_.layers().index(n);
    // A negative index has to stop here, as the shift below is undefined for it.
    if (index < 0)
      fail(path / i,
           "unknown layer \"" + n + "\"; layers are: " + joinNames(world_.layers().names()));
    // Layer 3 sets the bit worth 8; naming a layer twice changes nothing. An empty list gives the
    // same mask as "nothing".
    m.bits |= 1u << index;
  }
  return m;
}

void SceneValues::checkRange(double value, const FieldRange& range, const JsonPath& path) const {
  // Both ends count as inside: for 0 to 1, 1 passes and 1.5 reports "expected a number from 0 to
  // 1, got 1.5". NaN fails both comparisons and so is refused.
  if (value >= range.min && value <= range.max) return;
  fail(path, "expected a number from " + formatNumber(range.min) + " to " +
                 formatNumber(range.max) + ", got " + formatNumber(value));
}

}  // namespace horde
