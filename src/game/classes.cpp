// The game's class registry: the engine's components and every behaviour
// folder, each of which lists its own classes in its classes.cpp.
#include "game/classes.h"

namespace horde {

void registerProgress(ClassRegistry& r);
void registerCombat(ClassRegistry& r);
void registerWaves(ClassRegistry& r);
void registerControl(ClassRegistry& r);
void registerEconomy(ClassRegistry& r);
void registerStats(ClassRegistry& r);
void registerNavigation(ClassRegistry& r);
void registerSettings(ClassRegistry& r);

const ClassRegistry& gameClasses() {
  // A class registered twice throws here, before any scene is read.
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    registerGameBehaviours(reg);
    return reg;
  }();
  return r;
}

void registerGameBehaviours(ClassRegistry& r) {
  registerProgress(r);
  registerCombat(r);
  registerWaves(r);
  registerControl(r);
  registerEconomy(r);
  registerStats(r);
  registerNavigation(r);
  registerSettings(r);
}

}  // namespace horde
