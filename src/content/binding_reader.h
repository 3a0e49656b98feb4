// Bindings as the scene files write them: a list of {"target", "call", "arg"}.
#pragma once

#include "content/json_path.h"
#include "content/json_tree.h"
#include "engine/class_registry.h"

namespace horde {

class SceneValues;

// Reads `v` at `path`; references resolve through the scene being built.
// Throws SceneError naming the binding and what was wrong.
Bindings readBindings(SceneValues& scene, const JsonNode& v, const JsonPath& path);

}  // namespace horde
