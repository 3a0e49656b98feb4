/*
 * Links labels and language buttons through one key in the preference store. Neither class calls
 * the other: a button writes the index and requests a scene load, and a label reads the index when
 * it starts.
 */
#include "game/settings/localization.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void Localization::onFirstFrame() {
  // The field itself is passed as the fallback, so without a stored value it keeps what it held.
  language = world().prefs().readInt(keys::kLanguage, language);
  textLine_ = ComponentRef<Label>(find<Label>());
  Label* label = textLine_.get();
  // With three translations the indexes 0 to 2 pass; -1, 3 or an empty list returns before the
  // text is touched.
  if (!label || language < 0 || static_cast<size_t>(language) >= translations.size()) return;
  label->setText(translations[static_cast<size_t>(language)]);
}

void LocalizationButton::onFirstFrame() {
  language = world().prefs().readInt(keys::kLanguage, language);
}

void LocalizationButton::choose(int32_t chosen) {
  language = chosen;
  // Written before the load is requested, so the labels that start afterwards read the new choice.
  world().prefs().writeInt(keys::kLanguage, chosen);
  world().scenes().loadName("Menu");
}

void Localization::describe(ClassBuilder<Localization>& b) {
  b.summary("shows its label's text in the stored language when the label starts")
      .field("language", &Localization::language)
      .field("translations", &Localization::translations)
      .state("textLine", &Localization::textLine_);
}

void LocalizationButton::describe(ClassBuilder<LocalizationButton>& b) {
  b.summary("language buttons: store Russian, English or Ukrainian, then reload the menu")
      .field("language", &LocalizationButton::language)
      .operation("Russian", &LocalizationButton::russian)
      .operation("English", &LocalizationButton::english)
      .operation("Uckraine", &LocalizationButton::ukrainian);
}

}  // namespace horde
