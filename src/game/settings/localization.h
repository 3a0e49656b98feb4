// Language. Localization shows its label's text in the stored language once,
// before its first frame; it does not follow later changes. The language
// buttons of LocalizationButton store a language (0 Russian, 1 English,
// 2 Ukrainian) and reload the scene named "Menu", so every label there
// starts again in the new language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"

namespace horde {

template <class T>
class ClassBuilder;

class Localization : public Behaviour {
 public:
  // The language used when none is stored; after the first frame, the one in use.
  int32_t language = 0;
  // The label's text per language, in language order.
  std::vector<std::string> translations;

  // A language with no entry here keeps the designer's text.
  void onFirstFrame() override;
  static void describe(ClassBuilder<Localization>& b);

 private:
  ComponentRef<Label> textLine_;  // the label on this object
};

class LocalizationButton : public Behaviour {
 public:
  int32_t language = 0;  // as last read or chosen

  void onFirstFrame() override;

  void russian() { choose(0); }
  void english() { choose(1); }
  void ukrainian() { choose(2); }
  static void describe(ClassBuilder<LocalizationButton>& b);

 private:
  void choose(int32_t chosen);
};

}  // namespace horde
