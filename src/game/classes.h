// Every class a scene of the game may use: the engine's components and the
// game's behaviours, registered once.
#pragma once

#include "engine/class_registry.h"

namespace horde {

// The engine's components and every behaviour folder of the game.
const ClassRegistry& gameClasses();
// Adds the behaviours of every game folder to `r` (tests add probes beside them).
void registerGameBehaviours(ClassRegistry& r);

}  // namespace horde
