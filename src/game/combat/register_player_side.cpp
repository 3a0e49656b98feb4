// Registers the player's side of combat: health pools, damage and healing
// sources, health bars.
#include "engine/class_registry.h"
#include "game/combat/damage_sources.h"
#include "game/combat/health_bars.h"
#include "game/combat/player_health.h"

namespace horde {

void registerCombatPlayer(ClassRegistry& r) {
  registerPlayerHealth(r);
  registerDamageSources(r);
  registerHealthBars(r);
}

}  // namespace horde
