// `coin` (CoinPickup): a coin pickup that reports to an event of its own, which no
// display listens to; touching it removes it and changes no total.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

class CoinPickup : public Behaviour, public CoinEvents {
 public:
  std::string bonusName;

  void onTriggerBegin(Collider& other) override;
  static void describe(ClassBuilder<CoinPickup>& b);
};

}  // namespace horde
