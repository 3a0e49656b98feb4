// Registers the behaviours of this folder with the class registry.
#include "platform/class_registry.h"
#include "settings/level_save.h"
#include "settings/localization.h"
#include "settings/sound_button.h"
#include "settings/sound_manager.h"
#include "settings/web_app.h"

namespace horde {

void registerSettings(ClassRegistry& r) {
  registerSoundManager(r);
  registerLevelSave(r);
  registerWebApp(r);
  registerSoundButtons(r);
  registerLanguage(r);
}

}  // namespace horde
