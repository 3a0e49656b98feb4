// ExBonus: the egg pickup, and the egg promo code of the promo panel.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

class ExBonus : public Behaviour, public ExBonusEvents {
 public:
  std::string bonusName;
  // Set in the egg templates; the egg neither heals nor tests a tag.
  int32_t collisionHeal = 100;
  std::string collisionTag;
  ComponentRef<TextField> inputField;  // where the code is typed and answered
  std::string eggPromo;                // the egg code

  void onTriggerBegin(Collider& other) override;
  // Confirms the egg code; once redeemed it answers nothing at all.
  void ok2();

  static void describe(ClassBuilder<ExBonus>& b);
};

}  // namespace horde
