/*
 * Schedules the object's own removal on its first frame, with kLifetime as the delay.
 */
#include "game/navigation/destroyd.h"

#include "engine/class_registry.h"

namespace horde {

void Destroyd::onFirstFrame() { destroySelf(kLifetime); }

void registerDestroyd(ClassRegistry& r) {
  r.add<Destroyd>("Destroyd").summary("removes its object 20 s of game time after its first frame");
}

}  // namespace horde
