// Registers the behaviours of this folder with the class registry.
#include "core/currency_displays.h"
#include "platform/class_registry.h"

namespace horde {

void registerCore(ClassRegistry& r) { registerCurrencyDisplays(r); }

}  // namespace horde
