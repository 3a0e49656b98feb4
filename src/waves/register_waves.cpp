// Registers the behaviours of this folder with the class registry.
#include "platform/class_registry.h"
#include "waves/level_timers.h"
#include "waves/spawners.h"

namespace horde {

void registerWaves(ClassRegistry& r) {
  registerSpawners(r);
  registerLevelTimers(r);
}

}  // namespace horde
