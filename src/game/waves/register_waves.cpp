// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"
#include "game/waves/level_timers.h"
#include "game/waves/spawners.h"

namespace horde {

void registerWaves(ClassRegistry& r) {
  registerSpawners(r);
  registerLevelTimers(r);
}

}  // namespace horde
