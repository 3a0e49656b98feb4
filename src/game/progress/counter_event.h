// A counter event: a class-level list of handlers of one 32-bit amount.
// Gameplay raises it; the counter displays enabled at that moment total it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace horde {

class CounterEvent {
 public:
  using Handler = std::function<void(int32_t)>;
  CounterEvent() = default;
  CounterEvent(const CounterEvent&) = delete;
  CounterEvent& operator=(const CounterEvent&) = delete;

  // Appends the handler of `owner` (one per owner and event is expected).
  void subscribe(const void* owner, Handler handler);
  // Removes `owner`'s handler; the others keep their order.
  void unsubscribe(const void* owner);
  // Calls the handlers subscribed when the raise began, in order; a
  // subscription made or removed during the raise counts from the next one.
  void raise(int32_t amount) const;
  size_t handlerCount() const { return handlers_.size(); }
  // Drops every handler (the process reset of the game's events).
  void clear() { handlers_.clear(); }

 private:
  std::vector<std::pair<const void*, Handler>> handlers_;
};

}  // namespace horde
