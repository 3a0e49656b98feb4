#include "game/settings/sound_button.h"

#include "engine/class_registry.h"

namespace horde {

void SoundButton::HoverSound() {
  if (AudioSource* fx = myFx.get()) fx->playOnce(hoverFx);
}

void SoundButton::ClickSound() {
  if (AudioSource* fx = myFx.get()) fx->playOnce(clickFx);
}

void registerSoundButtons(ClassRegistry& r) {
  r.add<SoundButton>("SoundButton")
      .summary("plays a button's hover and click sounds once on its source")
      .field("myFx", &SoundButton::myFx)
      .field("hoverFx", &SoundButton::hoverFx)
      .field("clickFx", &SoundButton::clickFx)
      .operation("HoverSound", &SoundButton::HoverSound)
      .operation("ClickSound", &SoundButton::ClickSound);
  r.add<VolumeManager>("VolumeManager").summary("does nothing; kept for the level data");
}

}  // namespace horde
