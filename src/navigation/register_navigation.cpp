// Registers the behaviours of this folder with the class registry.
#include "platform/class_registry.h"

namespace horde {

void registerNavigation(ClassRegistry& /*r*/) {}

}  // namespace horde
