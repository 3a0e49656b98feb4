// The end state of a world as JSON: what `horde sim --dump` writes. The
// same world state gives the same text, byte for byte. See docs/dump.md.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/world.h"

namespace horde {

class JsonStream;

// The dump as text, written as it goes: what dumpWorld(world).dump(indent)
// gives, byte for byte (indent < 0: compact).
void writeWorld(World& world, std::string& text, int indent);
std::string dumpWorldText(World& world, int indent = 2);
// The same as a tree (read back from the text), for tests and the page.
nlohmann::ordered_json dumpWorld(World& world);
// One object's entry of the dump's "objects", its keys written into the
// object `out` has open (path, tag, layer, active, position, rotation,
// components): what `horde sim --trace` writes for its object each frame.
void writeObjectFields(JsonStream& out, SceneObject& object);
// One component's fields as {name: value}, in declared order.
nlohmann::ordered_json dumpFields(Component& component, bool designerOnly = false);
// A float as the shortest decimal that reads back as the same float.
nlohmann::ordered_json floatJson(float value);

}  // namespace horde
