// The statistics classes: the lifetime statistics and the achievement
// covers (their pop-ups' removal is a timed removal of navigation/).
#include "engine/class_registry.h"
#include "game/stats/achievement.h"
#include "game/stats/statistic_display.h"

namespace horde {

void registerStats(ClassRegistry& r) {
  r.addRows<StatisticDisplay>();
  r.add<AchievementCover>("Achivment");
}

}  // namespace horde
