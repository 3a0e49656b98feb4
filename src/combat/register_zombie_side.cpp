// Registers the zombie side of combat: zombie health kinds, projectiles,
// pursuit and walkers.
#include "combat/projectile.h"
#include "combat/pursuit.h"
#include "combat/zombie_health.h"
#include "platform/class_registry.h"

namespace horde {

void registerCombatZombies(ClassRegistry& r) {
  registerZombieHealth(r);
  registerProjectiles(r);
  registerPursuit(r);
}

}  // namespace horde
