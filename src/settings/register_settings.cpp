// Registers the behaviours of this folder with the class registry.
#include "platform/class_registry.h"

namespace horde {

void registerSettings(ClassRegistry& /*r*/) {}

}  // namespace horde
