// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"
#include "game/navigation/destroyd.h"
#include "game/navigation/outside_link.h"
#include "game/navigation/pause_menu.h"
#include "game/navigation/scene_buttons.h"

namespace horde {

void registerNavigation(ClassRegistry& r) {
  registerSceneButtons(r);
  registerPauseMenu(r);
  registerOutsideLink(r);
  registerDestroyd(r);
}

}  // namespace horde
