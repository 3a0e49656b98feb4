// Registers this side of combat with the class registry.
#include "platform/class_registry.h"

namespace horde {

void registerCombatZombies(ClassRegistry& /*r*/) {}

}  // namespace horde
