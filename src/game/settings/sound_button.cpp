/*
 * Plays one of two clips through the same source, depending on which operation is called; the
 * description publishes both operations under capitalised names, which differ from the method
 * names.
 */
#include "game/settings/sound_button.h"

#include "engine/class_registry.h"

namespace horde {

void SoundButton::hoverSound() {
  // Without a source the call does nothing; clickSound keeps the same rule.
  if (AudioSource* fx = myFx.get()) fx->playOnce(hoverFx);
}

void SoundButton::clickSound() {
  if (AudioSource* fx = myFx.get()) fx->playOnce(clickFx);
}

void SoundButton::describe(ClassBuilder<SoundButton>& b) {
  b.summary("plays a button's hover and click sounds once on its source")
      .field("myFx", &SoundButton::myFx)
      .field("hoverFx", &SoundButton::hoverFx)
      .field("clickFx", &SoundButton::clickFx)
      .operation("HoverSound", &SoundButton::hoverSound)
      .operation("ClickSound", &SoundButton::clickSound);
}

void VolumeManager::describe(ClassBuilder<VolumeManager>& b) {
  b.summary("does nothing; kept for the level data");
}

}  // namespace horde
