// `coin`: a coin pickup that reports to an event of its own, which no
// display listens to; touching it removes it and changes no total.
#pragma once

#include <string>

#include "core/counter_events.h"
#include "platform/behaviour.h"
#include "platform/class_registry.h"

namespace horde {

class coin : public Behaviour, public CoinEvents {
 public:
  std::string bonusName;

  void onTriggerBegin(Collider& other) override;
  static void describe(ClassBuilder<coin>& b);
};

}  // namespace horde
