// The game's class registry: the engine's components and every behaviour folder.
#include "game/classes.h"

namespace horde {

void registerCore(ClassRegistry& r);
void registerCombat(ClassRegistry& r);
void registerWaves(ClassRegistry& r);
void registerControl(ClassRegistry& r);
void registerEconomy(ClassRegistry& r);
void registerStats(ClassRegistry& r);
void registerNavigation(ClassRegistry& r);
void registerSettings(ClassRegistry& r);

const ClassRegistry& gameClasses() {
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    registerGameBehaviours(reg);
    return reg;
  }();
  return r;
}

void registerGameBehaviours(ClassRegistry& r) {
  registerCore(r);
  registerCombat(r);
  registerWaves(r);
  registerControl(r);
  registerEconomy(r);
  registerStats(r);
  registerNavigation(r);
  registerSettings(r);
}

}  // namespace horde
