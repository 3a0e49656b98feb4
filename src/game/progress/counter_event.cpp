/*
 * Keeps the handlers in subscription order, each paired with an owner pointer that is only
 * compared, as the identity to remove by. Unsubscribing an unknown owner changes nothing.
 */
#include "game/progress/counter_event.h"

#include <algorithm>

namespace horde {

void CounterEvent::subscribe(const void* owner, Handler handler) {
  handlers_.emplace_back(owner, std::move(handler));
}

void CounterEvent::unsubscribe(const void* owner) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [owner](const auto& h) { return h.first == owner; });
  if (it != handlers_.end()) handlers_.erase(it);
}

void CounterEvent::raise(int32_t amount) const {
  if (handlers_.empty()) return;
  // The loop runs over a copy because a handler may subscribe or unsubscribe while it runs, which
  // would invalidate iterators into handlers_.
  std::vector<std::pair<const void*, Handler>> snapshot = handlers_;
  for (auto& [owner, handler] : snapshot) handler(amount);
}

}  // namespace horde
