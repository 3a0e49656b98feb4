// The counter events of the game, each a class-level member of the class
// that raises it (Bonus.updateCoinCounter, ZombieHealth.updateZombCounter ...).
// The raising classes inherit these holders, so the event reads as
// `Bonus::updateCoinCounter` while displays here need not know the raiser.
#pragma once

#include "game/progress/counter_event.h"

namespace horde {

// Raised by the pickups, the promo codes and the loot-case rewards.
struct BonusEvents {
  static CounterEvent updateCoinCounter;
  static CounterEvent updateAWPCounter;
  static CounterEvent updateStataCounter;
  static CounterEvent updateMissCounter;
  static CounterEvent updateDiamondCounter;
  static CounterEvent updateKerCounter;
};
struct ExBonusEvents {
  static CounterEvent updateEggCounter;
};
// The `coin` pickup's own event; no display listens to it.
struct CoinEvents {
  static CounterEvent updateCoinCounter;
};
struct ArrowHealthEvents {
  static CounterEvent updateArmorCounter;
};
struct HealthEvents {
  static CounterEvent updateDieCounter;
};
struct ShopEvents {
  static CounterEvent updateBuyCounter;
};
struct ZombieHealthEvents {
  static CounterEvent updateZombCounter;
};

}  // namespace horde
