// The wave classes: the periodic spawners and the level timers.
#include "engine/class_registry.h"
#include "game/waves/level_timers.h"
#include "game/waves/spawners.h"

namespace horde {

void registerWaves(ClassRegistry& r) {
  r.addRows<PeriodicSpawner>();
  r.add<Timer>("Timer");
  r.addRows<Countdown>();
}

}  // namespace horde
