// Registers the behaviours of this folder with the class registry.
#include "control/key_jumps.h"
#include "control/phone.h"
#include "control/shooting.h"
#include "platform/class_registry.h"

namespace horde {

void registerControl(ClassRegistry& r) {
  registerPhone(r);
  registerKeyJumps(r);
  registerShooting(r);
}

}  // namespace horde
