// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"
#include "game/settings/level_save.h"
#include "game/settings/localization.h"
#include "game/settings/sound_button.h"
#include "game/settings/sound_manager.h"
#include "game/settings/web_app.h"

namespace horde {

void registerSettings(ClassRegistry& r) {
  registerSoundManager(r);
  registerLevelSave(r);
  registerWebApp(r);
  registerSoundButtons(r);
  registerLanguage(r);
}

}  // namespace horde
