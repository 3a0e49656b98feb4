#include "game/stats/achievement.h"

#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void Achivment::onCreate() {
  access = readAccess(world().prefs(), objectName);
  // Only the value 1 uncovers; a second tier (2) leaves the cover shown.
  if (access == 1) setActive(block, false);
}

void Achivment::describe(ClassBuilder<Achivment>& b) {
  b.summary("achievement cover, hidden once its access key holds 1")
      .field("objectName", &Achivment::objectName)
      .field("access", &Achivment::access)
      .field("block", &Achivment::block);
}

void AchivmentsDestroy::onFirstFrame() { destroySelf(kLifetime); }

}  // namespace horde
