// Records every counter event raised while it lives, in order, as
// (event, amount): "coins" is Bonus.updateCoinCounter, "stata" its earned
// coins statistic, "miss", "diamonds", "AWP", "ker", "eggs" (ExBonus),
// "buy" (Shop) and "coinOwn" (the coin pickup's own event).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/counter_events.h"

namespace horde::test {

using Raised = std::vector<std::pair<std::string, int32_t>>;

class EventLog {
 public:
  EventLog() {
    watch(BonusEvents::updateCoinCounter, "coins");
    watch(BonusEvents::updateAWPCounter, "AWP");
    watch(BonusEvents::updateStataCounter, "stata");
    watch(BonusEvents::updateMissCounter, "miss");
    watch(BonusEvents::updateDiamondCounter, "diamonds");
    watch(BonusEvents::updateKerCounter, "ker");
    watch(ExBonusEvents::updateEggCounter, "eggs");
    watch(ShopEvents::updateBuyCounter, "buy");
    watch(CoinEvents::updateCoinCounter, "coinOwn");
  }
  ~EventLog() {
    for (CounterEvent* e : events_) e->unsubscribe(this);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  Raised raised;

 private:
  void watch(CounterEvent& e, std::string name) {
    e.subscribe(this, [this, name](int32_t amount) { raised.emplace_back(name, amount); });
    events_.push_back(&e);
  }
  std::vector<CounterEvent*> events_;
};

}  // namespace horde::test
