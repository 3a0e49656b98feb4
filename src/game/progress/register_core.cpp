// Registers the behaviours of this folder with the class registry.
#include "engine/class_registry.h"
#include "game/progress/currency_displays.h"

namespace horde {

void registerCore(ClassRegistry& r) { registerCurrencyDisplays(r); }

}  // namespace horde
