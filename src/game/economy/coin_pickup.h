// `coin`: a coin pickup that reports to an event of its own, which no
// display listens to; touching it removes it and changes no total.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "game/progress/counter_events.h"

namespace horde {

class coin : public Behaviour, public CoinEvents {
 public:
  std::string bonusName;

  void onTriggerBegin(Collider& other) override;
  static void describe(ClassBuilder<coin>& b);
};

}  // namespace horde
