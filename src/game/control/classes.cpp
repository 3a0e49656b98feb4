// The player's controls: touch buttons, Space-key jumps and firing.
#include "engine/class_registry.h"
#include "game/control/key_jumps.h"
#include "game/control/phone.h"
#include "game/control/shooting.h"

namespace horde {

void registerControl(ClassRegistry& r) {
  r.add<Phone>("Phone");
  r.add<FootCircleJump>("jump");
  r.add<GroundRayJump>("Ground");
  r.addRows<Shooting>();
}

}  // namespace horde
