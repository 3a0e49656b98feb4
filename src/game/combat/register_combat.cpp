// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"

namespace horde {

void registerCombatZombies(ClassRegistry& r);
void registerCombatPlayer(ClassRegistry& r);

void registerCombat(ClassRegistry& r) {
  registerCombatZombies(r);
  registerCombatPlayer(r);
}

}  // namespace horde
