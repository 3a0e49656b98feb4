/*
 * Defines the static counter events, one object each, shared by the whole program.
 */
#include "core/counter_events.h"

namespace horde {

CounterEvent BonusEvents::updateCoinCounter;
CounterEvent BonusEvents::updateAWPCounter;
CounterEvent BonusEvents::updateStataCounter;
CounterEvent BonusEvents::updateMissCounter;
CounterEvent BonusEvents::updateDiamondCounter;
CounterEvent BonusEvents::updateKerCounter;
CounterEvent ExBonusEvents::updateEggCounter;
// A separate object from BonusEvents::updateCoinCounter despite the equal name: listeners on one
// hear nothing from the other.
CounterEvent CoinEvents::updateCoinCounter;
CounterEvent ArrowHealthEvents::updateArmorCounter;
CounterEvent HealthEvents::updateDieCounter;
CounterEvent ShopEvents::updateBuyCounter;
CounterEvent ZombieHealthEvents::updateZombCounter;

}  // namespace horde
