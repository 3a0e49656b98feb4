// Registers the player's side of combat: health pools, damage and healing
// sources, health bars.
#include "combat/damage_sources.h"
#include "combat/health_bars.h"
#include "combat/player_health.h"
#include "platform/class_registry.h"

namespace horde {

void registerCombatPlayer(ClassRegistry& r) {
  registerPlayerHealth(r);
  registerDamageSources(r);
  registerHealthBars(r);
}

}  // namespace horde
