#include "game/progress/counter_display.h"

#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/wrapping_int.h"

namespace horde {

CounterDisplay::~CounterDisplay() { row_.event->unsubscribe(this); }

void CounterDisplay::onEnable() {
  label_ = ComponentRef<Label>(object().get<Label>());
  totalRef() = world().prefs().readInt(row_.key);
  row_.event->subscribe(this, [this](int32_t amount) { displayUpdate(amount); });
  showOnEnable();
}

void CounterDisplay::onDisable() {
  row_.event->unsubscribe(this);
  world().prefs().writeInt(row_.key, total());
}

void CounterDisplay::displayUpdate(int32_t amount) {
  // A total never traps, whatever amounts are raised.
  totalRef() = wrappingAdd(totalRef(), amount);
  show();
  achievementChecks();
}

void CounterDisplay::showOnEnable() {
  show();
  achievementChecks();
}

void CounterDisplay::show() {
  ownTotal_ = total();  // a shared total is mirrored here for the dump
  if (Label* l = label_.get()) l->setText(formatInt(total()));
}

}  // namespace horde
