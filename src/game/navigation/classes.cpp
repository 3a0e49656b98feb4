// The navigation classes: scene buttons, the pause menu, the chat link and
// the timed removals.
#include "engine/class_registry.h"
#include "game/navigation/outside_link.h"
#include "game/navigation/pause_menu.h"
#include "game/navigation/scene_buttons.h"
#include "game/navigation/timed_removal.h"

namespace horde {

void registerNavigation(ClassRegistry& r) {
  r.addRows<SceneLoadButtons>();
  r.add<PauseMenu>("PauseMenu");
  r.add<ChatLink>("Discord");
  r.addRows<TimedRemoval>();
}

}  // namespace horde
