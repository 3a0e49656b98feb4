// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"
#include "game/control/key_jumps.h"
#include "game/control/phone.h"
#include "game/control/shooting.h"

namespace horde {

void registerControl(ClassRegistry& r) {
  registerPhone(r);
  registerKeyJumps(r);
  registerShooting(r);
}

}  // namespace horde
