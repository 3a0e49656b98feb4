// Counting the raises of a counter event while a test runs.
#pragma once

#include <functional>

#include "game/progress/counter_event.h"

namespace horde::test {

// Adds up what an event hands out while the test runs.
struct EventCount {
  explicit EventCount(CounterEvent& e) : event(e) {
    event.subscribe(this, [this](int32_t amount) {
      ++raises;
      total += amount;
      if (onRaise) onRaise();
    });
  }
  ~EventCount() { event.unsubscribe(this); }
  CounterEvent& event;
  int raises = 0;
  int total = 0;
  std::function<void()> onRaise;
};

}  // namespace horde::test
