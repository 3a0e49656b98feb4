// Field values in files: how each field kind is read from a scene file and
// written to the state dump. One FieldJson row per kind of
// engine/field_kinds.h, in field_json.cpp; this table is generated from them.
#pragma once

#include <nlohmann/json.hpp>

#include "content/scene_values.h"
#include "engine/class_registry.h"

namespace horde {

class World;

struct FieldJsonOps {
  // Reads `v` into the value at `at` (of the field's kind), checking the
  // field's range; fails through `reader`.
  void (*read)(SceneValues& reader, const FieldInfo& field, void* at, const nlohmann::json& v,
               const JsonPath& path);
  nlohmann::ordered_json (*dump)(World& world, const void* at);
};
const FieldJsonOps& fieldJson(FieldKind kind);

}  // namespace horde
