#include "game/progress/counter_events.h"

#include "engine/process_state.h"

namespace horde {

CounterEvent BonusEvents::updateCoinCounter;
CounterEvent BonusEvents::updateAWPCounter;
CounterEvent BonusEvents::updateStataCounter;
CounterEvent BonusEvents::updateMissCounter;
CounterEvent BonusEvents::updateDiamondCounter;
CounterEvent BonusEvents::updateKerCounter;
CounterEvent ExBonusEvents::updateEggCounter;
CounterEvent CoinEvents::updateCoinCounter;
CounterEvent ArrowHealthEvents::updateArmorCounter;
CounterEvent HealthEvents::updateDieCounter;
CounterEvent ShopEvents::updateBuyCounter;
CounterEvent ZombieHealthEvents::updateZombCounter;

namespace {
// The lists live for the whole run; a process reset empties them. (The
// events register here rather than in their constructor, so that an event
// that is not class-level leaves no reset behind when it goes.)
const bool kReset = onProcessReset([] {
  for (CounterEvent* e : {&BonusEvents::updateCoinCounter, &BonusEvents::updateAWPCounter,
                          &BonusEvents::updateStataCounter, &BonusEvents::updateMissCounter,
                          &BonusEvents::updateDiamondCounter, &BonusEvents::updateKerCounter,
                          &ExBonusEvents::updateEggCounter, &CoinEvents::updateCoinCounter,
                          &ArrowHealthEvents::updateArmorCounter, &HealthEvents::updateDieCounter,
                          &ShopEvents::updateBuyCounter, &ZombieHealthEvents::updateZombCounter})
    e->clear();
});
}  // namespace

}  // namespace horde
