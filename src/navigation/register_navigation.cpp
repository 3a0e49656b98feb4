// Registers the behaviours of this folder with the class registry.
#include "navigation/destroyd.h"
#include "navigation/outside_link.h"
#include "navigation/pause_menu.h"
#include "navigation/scene_buttons.h"
#include "platform/class_registry.h"

namespace horde {

void registerNavigation(ClassRegistry& r) {
  registerSceneButtons(r);
  registerPauseMenu(r);
  registerOutsideLink(r);
  registerDestroyd(r);
}

}  // namespace horde
