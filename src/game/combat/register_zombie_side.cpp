// Registers the zombie side of combat: zombie health kinds, projectiles,
// pursuit and walkers.
#include "engine/class_registry.h"
#include "game/combat/projectile.h"
#include "game/combat/pursuit.h"
#include "game/combat/zombie_health.h"

namespace horde {

void registerCombatZombies(ClassRegistry& r) {
  registerZombieHealth(r);
  registerProjectiles(r);
  registerPursuit(r);
}

}  // namespace horde
