// The combat classes: health pools and their sources and bars, zombie
// health, projectiles and the movers.
#include "engine/class_registry.h"
#include "game/combat/damage_sources.h"
#include "game/combat/health_bars.h"
#include "game/combat/player_health.h"
#include "game/combat/projectile.h"
#include "game/combat/pursuit.h"
#include "game/combat/zombie_health.h"

namespace horde {

void registerCombat(ClassRegistry& r) {
  r.add<Health>("Health");
  r.add<ArrowHealth>("ArrowHealth");
  r.addRows<HealthPool>();
  r.addRows<ContactSource>();
  r.addRows<HealthBar>();
  r.addRows<ZombieHealthKind>();
  r.addRows<Projectile>();
  r.add<ZombieController>("ZombieController");
  r.add<MoveSystem>("MoveSystem");
  r.add<AxisWalker>("emoji");
}

}  // namespace horde
