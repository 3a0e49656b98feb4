// ExBonus: the egg pickup, and the egg promo code of the promo panel.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_events.h"

namespace horde {

class ExBonus : public Behaviour, public ExBonusEvents {
 public:
  std::string bonusName;
  int32_t collisionHeal = 100;  // kept for the level designer
  std::string collisionTag;     // kept for the level designer
  ComponentRef<TextField> _inputField;
  std::string _promo2;  // the egg code

  void onTriggerBegin(Collider& other) override;
  // Confirms the egg code; once redeemed it answers nothing at all.
  void Ok2();

  static void describe(ClassBuilder<ExBonus>& b);
};

}  // namespace horde
