/*
 * Converts component fields between JSON and their values in memory, using one table row per
 * FieldKind. Each FieldJson specialization holds a typed read, which resolves values and reports
 * errors through SceneValues, and a dump for state output. opsOf() wraps the pair in functions
 * that take untyped addresses, opsTable() lines them up in enum order, and fieldJson() hands out
 * the row for a kind. The caller must pass the address of a field whose type is that kind's Value.
 */
#include "content/field_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "content/scene_reader.h"
#include "content/state_dump.h"
#include "engine/world.h"

namespace horde {

using ojson = nlohmann::ordered_json;

namespace {

// One row per field kind: `read` a value from a scene file, `dump` it.
template <FieldKind K>
struct FieldJson;

// Keeps three cases apart in a dump: a live object gives its path, a reference whose object has
// gone gives "<destroyed>", and one that was not set gives null.
ojson refJson(const ObjectRef& r) {
  SceneObject* o = r.get();
  if (o) return o->path();
  return r.isSet() ? ojson("<destroyed>") : ojson(nullptr);
}

ojson vecJson(Vec2 v) { return ojson::array({floatJson(v.x), floatJson(v.y)}); }
ojson vecJson(Vec3 v) { return ojson::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

// Null means the field has no limits. The pointer leads into `f` and is valid only as long as it
// is.
const FieldRange* rangeOf(const FieldInfo& f) { return f.range ? &*f.range : nullptr; }

template <>
struct FieldJson<FieldKind::Int> {
  static int32_t read(SceneValues& r, const FieldInfo& f, const JsonNode& v, const JsonPath& path) {
    // A float without a fraction is accepted, so 3.0 reads as 3 while 3.5 is refused.
    if (!v.is_number_integer() &&
        !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
      r.fail(path, "expected a whole number, got " + describeJson(v));
    double d = v.get<double>();
    // Tested as a double, which holds each 32-bit integer exactly, before the cast below could
    // lose bits: 3000000000 is whole but stops here.
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
      r.fail(path, "expected a 32-bit whole number, got " + describeJson(v));
    if (f.range) r.checkRange(d, *f.range, path);
    return static_cast<int32_t>(v.get<int64_t>());
  }
  static ojson dump(World&, int32_t v) { return v; }
};

template <>
struct FieldJson<FieldKind::Float> {
  static float read(SceneValues& r, const FieldInfo& f, const JsonNode& v, const JsonPath& path) {
    return r.number(v, path, rangeOf(f));
  }
  static ojson dump(World&, float v) { return floatJson(v); }
};

template <>
struct FieldJson<FieldKind::Bool> {
  static bool read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    // Numbers are not taken as truth values, so 0 and 1 are errors.
    if (!v.is_boolean()) r.fail(path, "expected true or false, got " + describeJson(v));
    return v.get<bool>();
  }
  static ojson dump(World&, bool v) { return v; }
};

template <>
struct FieldJson<FieldKind::String> {
  static std::string read(SceneValues& r, const FieldInfo& f, const JsonNode& v,
                          const JsonPath& path) {
    const std::string& s = r.string(v, path);
    // An empty oneOf list allows any string; otherwise the match is exact, including case. On
    // failure the closest allowed name is offered as a hint.
    if (!f.oneOf.empty() && std::find(f.oneOf.begin(), f.oneOf.end(), s) == f.oneOf.end())
      r.fail(path, "expected one of " + joinNames(f.oneOf) + ", got " + describeJson(v) +
                       "; nearest: " + joinNames(nearestNames(s, f.oneOf, 1)));
    return s;
  }
  static ojson dump(World&, const std::string& v) { return v; }
};

template <>
struct FieldJson<FieldKind::Vec2> {
  static Vec2 read(SceneValues& r, const FieldInfo& f, const JsonNode& v, const JsonPath& path) {
    return r.vec2(v, path, rangeOf(f));
  }
  static ojson dump(World&, Vec2 v) { return vecJson(v); }
};

template <>
struct FieldJson<FieldKind::Vec3> {
  static Vec3 read(SceneValues& r, const FieldInfo& f, const JsonNode& v, const JsonPath& path) {
    return r.vec3(v, path, 0, rangeOf(f));
  }
  static ojson dump(World&, Vec3 v) { return vecJson(v); }
};

template <>
struct FieldJson<FieldKind::Object> {
  static ObjectRef read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    // The last argument is the one difference from the Template kind, which passes true; both are
    // dumped alike.
    return r.objectRef(v, path, false);
  }
  static ojson dump(World&, const ObjectRef& v) { return refJson(v); }
};

template <>
struct FieldJson<FieldKind::Template> {
  static ObjectRef read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    return r.objectRef(v, path, true);
  }
  static ojson dump(World&, const ObjectRef& v) { return refJson(v); }
};

template <>
struct FieldJson<FieldKind::Component> {
  static AnyComponentRef read(SceneValues& r, const FieldInfo& f, const JsonNode& v,
                              const JsonPath& path) {
    // Null leaves the reference unset, which dump() writes back as null.
    if (v.is_null()) return {};
    ObjectRef obj = r.objectRef(v, path, false);
    SceneObject* o = obj.get();
    // The first component that passes the field's own test wins, in the object's component order.
    // A field without an accepts function matches none and ends in the error below.
    for (auto& comp : o->components())
      if (f.accepts && f.accepts(*comp)) return AnyComponentRef(comp.get());
    r.fail(path, "\"" + o->path() + "\" has no " + f.componentClass + " component");
  }
  static ojson dump(World&, const AnyComponentRef& r) {
    // Written as the object's path, a colon and the class name, which tells apart components of
    // different classes on one object.
    if (Component* c = r.getAny()) return c->object().path() + ":" + c->className();
    return r.isSet() ? ojson("<destroyed>") : ojson(nullptr);
  }
};

template <>
struct FieldJson<FieldKind::LayerMask> {
  static LayerMask read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    return r.layerMask(v, path);
  }
  static ojson dump(World& world, LayerMask m) {
    ojson names = ojson::array();
    // Names come out in index order, whatever order the scene file used. A layer without a name is
    // still shown: bits 0 and 5 with only layer 0 named "Ground" give ["Ground", "#5"].
    for (int i = 0; i < 16; ++i)
      if (m.contains(i)) {
        const std::string& n = world.layers().name(i);
        names.push_back(n.empty() ? "#" + std::to_string(i) : n);
      }
    return names;
  }
};

template <>
struct FieldJson<FieldKind::Picture> {
  static Picture read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    std::string n = v.is_null() ? "" : r.string(v, path);
    const AssetNames* assets = r.assets();
    // The name is checked only if there is a list to check against: with no AssetNames, or an
    // empty set as when the sprites folder is missing, any name passes. Null and "" both mean no
    // picture.
    if (!n.empty() && assets && !assets->pictures.empty() && !assets->pictures.count(n))
      r.fail(path, "no picture \"" + n + "\" in data/sprites");
    return Picture{std::move(n)};
  }
  static ojson dump(World&, const Picture& v) { return v.name; }
};

template <>
struct FieldJson<FieldKind::Clip> {
  static SoundClip read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    std::string n = v.is_null() ? "" : r.string(v, path);
    const AssetNames* assets = r.assets();
    // The same rule as for pictures, against the clip names; an empty set turns the check off.
    if (!n.empty() && assets && !assets->clips.empty() && !assets->clips.count(n))
      r.fail(path, "no sound \"" + n + "\" in data/sounds");
    return SoundClip{std::move(n)};
  }
  static ojson dump(World&, const SoundClip& v) { return v.name; }
};

template <>
struct FieldJson<FieldKind::Color> {
  static Color read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    std::optional<Color> c = Color::parse(r.string(v, path));
    if (!c) r.fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(v));
    return *std::move(c);
  }
  // Dumps the text held in the colour and does not rebuild it from its parts.
  static ojson dump(World&, const Color& v) { return v.text; }
};

template <>
struct FieldJson<FieldKind::Bindings> {
  static Bindings read(SceneValues& r, const FieldInfo&, const JsonNode& v, const JsonPath& path) {
    return r.bindings(v, path);
  }
  static ojson dump(World&, const Bindings& bindings) {
    ojson list = ojson::array();
    for (const Binding& b : bindings) {
      // An ordered object, so the keys are written as target, call, arg. "arg" is left out when
      // the binding has no argument.
      ojson j;
      j["target"] = refJson(b.target);
      j["call"] = b.behaviour + "." + b.operation;
      if (b.argument) j["arg"] = *b.argument;
      list.push_back(j);
    }
    return list;
  }
};

template <FieldKind K>
constexpr FieldJsonOps opsOf() {
  using Row = FieldJson<K>;
  using Value = typename FieldKindTraits<K>::Value;
  // The casts rely on `at` pointing to exactly this kind's Value; nothing can check that at run
  // time. K is fixed when the template is instantiated, so the lambdas need no captures.
  return {[](SceneValues& r, const FieldInfo& f, void* at, const JsonNode& v,
             const JsonPath& path) { *static_cast<Value*>(at) = Row::read(r, f, v, path); },
          [](World& world, const void* at) {
            return Row::dump(world, *static_cast<const Value*>(at));
          }};
}

template <size_t... I>
constexpr std::array<FieldJsonOps, kFieldKindCount> opsTable(std::index_sequence<I...>) {
  // Slot n gets the kind whose enum value is n. The primary FieldJson template is only declared,
  // so a kind counted in kFieldKindCount but given no row does not compile.
  return {opsOf<static_cast<FieldKind>(I)>()...};
}

constexpr auto kOps = opsTable(std::make_index_sequence<kFieldKindCount>{});

}  // namespace

// at() throws std::out_of_range for a value beyond the table.
const FieldJsonOps& fieldJson(FieldKind kind) { return kOps.at(static_cast<size_t>(kind)); }

}  // namespace horde
