#include "game/stats/achievement.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void AchievementCover::onCreate() {
  access = readAccess(world().prefs(), objectName);
  // Only the value 1 uncovers; a second tier (2) leaves the cover shown.
  if (access == 1) setActive(block, false);
}

void AchievementCover::describe(ClassBuilder<AchievementCover>& b) {
  b.summary("achievement cover, hidden once its access key holds 1")
      .field("objectName", &AchievementCover::objectName)
      .field("access", &AchievementCover::access)
      .field("block", &AchievementCover::block);
}

}  // namespace horde
