// The progress classes: the currency and purchase displays.
#include "engine/class_registry.h"
#include "game/progress/counter_display.h"

namespace horde {

void registerProgress(ClassRegistry& r) { r.addRows<CounterDisplay>(); }

}  // namespace horde
