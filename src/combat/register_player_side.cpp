// Registers this side of combat with the class registry.
#include "platform/class_registry.h"

namespace horde {

void registerCombatPlayer(ClassRegistry& /*r*/) {}

}  // namespace horde
