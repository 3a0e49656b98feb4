// The kinds of value a designer field may hold, and what the engine does with
// each: its C++ type, its name (messages, `horde classes`) and how a template
// copy copies it. Reading a kind from a scene file and writing it to the dump
// live in content/field_json.cpp, keyed by the same enum (the engine reads no
// files).
//
// A new kind: one enum value before Bindings, one FieldKindTraits row below,
// one FieldJson row in content/field_json.cpp (the build fails while either
// row is missing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/vec.h"

namespace horde {

enum class FieldKind {
  Int,
  Float,
  Bool,
  String,
  Vec2,
  Vec3,
  Object,     // a scene object
  Template,   // a template (same type as Object)
  Component,  // a component; the field's `componentClass` names its class
  LayerMask,
  Picture,
  Clip,
  Color,
  Bindings,  // a list of its own, never a list of lists; stays last (counted up to)
};
constexpr size_t kFieldKindCount = static_cast<size_t>(FieldKind::Bindings) + 1;

// Where references go when a template is copied: a reference to an object of
// the template becomes one to its copy; any other stays as it is.
class CopyMapping {
 public:
  virtual ObjectRef operator()(const ObjectRef& ref) const = 0;

 protected:
  ~CopyMapping() = default;
};

// One row per kind: `Value`, `name`, and `copy` (plain assignment unless the
// value holds references).
template <FieldKind K>
struct FieldKindTraits;

namespace detail {
template <class V>
struct CopiedAsIs {
  using Value = V;
  static void copy(const V& from, V& to, const CopyMapping&) { to = from; }
};
struct CopiedRef {
  using Value = ObjectRef;
  static void copy(const ObjectRef& from, ObjectRef& to, const CopyMapping& map) { to = map(from); }
};
}  // namespace detail

template <>
struct FieldKindTraits<FieldKind::Int> : detail::CopiedAsIs<int32_t> {
  static constexpr std::string_view name = "int";
};
template <>
struct FieldKindTraits<FieldKind::Float> : detail::CopiedAsIs<float> {
  static constexpr std::string_view name = "float";
};
template <>
struct FieldKindTraits<FieldKind::Bool> : detail::CopiedAsIs<bool> {
  static constexpr std::string_view name = "bool";
};
template <>
struct FieldKindTraits<FieldKind::String> : detail::CopiedAsIs<std::string> {
  static constexpr std::string_view name = "string";
};
template <>
struct FieldKindTraits<FieldKind::Vec2> : detail::CopiedAsIs<Vec2> {
  static constexpr std::string_view name = "vec2";
};
template <>
struct FieldKindTraits<FieldKind::Vec3> : detail::CopiedAsIs<Vec3> {
  static constexpr std::string_view name = "vec3";
};
template <>
struct FieldKindTraits<FieldKind::Object> : detail::CopiedRef {
  static constexpr std::string_view name = "object";
};
template <>
struct FieldKindTraits<FieldKind::Template> : detail::CopiedRef {
  static constexpr std::string_view name = "template";
};
template <>
struct FieldKindTraits<FieldKind::Component> {
  using Value = AnyComponentRef;
  static constexpr std::string_view name = "component";
  static void copy(const Value& from, Value& to, const CopyMapping& map) {
    to = AnyComponentRef(map(from.object()), from.slot());
  }
};
template <>
struct FieldKindTraits<FieldKind::LayerMask> : detail::CopiedAsIs<LayerMask> {
  static constexpr std::string_view name = "layers";
};
template <>
struct FieldKindTraits<FieldKind::Picture> : detail::CopiedAsIs<Picture> {
  static constexpr std::string_view name = "picture";
};
template <>
struct FieldKindTraits<FieldKind::Clip> : detail::CopiedAsIs<SoundClip> {
  static constexpr std::string_view name = "clip";
};
template <>
struct FieldKindTraits<FieldKind::Color> : detail::CopiedAsIs<Color> {
  static constexpr std::string_view name = "color";
};
template <>
struct FieldKindTraits<FieldKind::Bindings> {
  using Value = Bindings;
  static constexpr std::string_view name = "bindings";
  static void copy(const Value& from, Value& to, const CopyMapping& map) {
    Bindings copy = from;
    for (Binding& b : copy) b.target = map(b.target);
    to = std::move(copy);
  }
};

// A kind's row seen through untyped value pointers, for code that walks the
// fields of any class.
struct FieldKindOps {
  FieldKind kind;
  std::string_view name;
  void (*copy)(const void* from, void* to, const CopyMapping& map);
};
const FieldKindOps& fieldKindOps(FieldKind kind);
inline std::string_view fieldKindName(FieldKind kind) { return fieldKindOps(kind).name; }

// Calls `fn(std::integral_constant<FieldKind, K>{})` for every kind in order:
// tables over all kinds are generated from the rows, never written by hand.
template <class Fn>
constexpr void forEachFieldKind(Fn&& fn) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (fn(std::integral_constant<FieldKind, static_cast<FieldKind>(I)>{}), ...);
  }
  (std::make_index_sequence<kFieldKindCount>{});
}

// Whether some kind holds values of type V, and the first such kind (Object
// for ObjectRef; a template field says so itself).
template <class V>
constexpr bool hasFieldKind() {
  bool seen = false;
  forEachFieldKind(
      [&](auto k) { seen = seen || std::is_same_v<typename FieldKindTraits<k.value>::Value, V>; });
  return seen;
}
template <class V>
constexpr FieldKind fieldKindOf() {
  static_assert(hasFieldKind<V>(), "no field kind holds this type");
  FieldKind found{};
  bool seen = false;
  forEachFieldKind([&](auto k) {
    if (!seen && std::is_same_v<typename FieldKindTraits<k.value>::Value, V>) {
      found = k.value;
      seen = true;
    }
  });
  return found;
}

}  // namespace horde
