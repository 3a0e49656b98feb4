// The settings classes: sound settings and buttons, background muting and
// the interface language.
#include "engine/class_registry.h"
#include "game/settings/level_save.h"
#include "game/settings/localization.h"
#include "game/settings/sound_button.h"
#include "game/settings/sound_manager.h"
#include "game/settings/web_app.h"

namespace horde {

void registerSettings(ClassRegistry& r) {
  r.add<SoundManager>("SoundManager");
  r.add<LevelSave>("LevelSave");
  r.add<WebApp>("WebApp");
  r.add<SoundButton>("SoundButton");
  r.add<VolumeManager>("VolumeManager");
  r.add<Localization>("Localization");
  r.add<LocalizationButton>("LocalizationButton");
}

}  // namespace horde
