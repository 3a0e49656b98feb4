// Registers the statistics displays and the achievement covers.
#include <memory>

#include "platform/class_registry.h"
#include "stats/achievement.h"
#include "stats/statistic_display.h"

namespace horde {

void registerStats(ClassRegistry& r) {
  // The factory lambda keeps a reference to `spec` and may run long after this loop, so specs()
  // must refer to storage that outlives the registry's use of it, not to a temporary container.
  for (const StatisticSpec& spec : StatisticDisplay::specs()) {
    auto b = r.add<StatisticDisplay>(spec.display.className,
                                     [&spec] { return std::make_unique<StatisticDisplay>(spec); });
    StatisticDisplay::describe(b, spec);
  }
  auto cover = r.add<Achivment>("Achivment");
  Achivment::describe(cover);
  r.add<AchivmentsDestroy>("AchivmentsDestroy")
      .summary("removes its own object 7 s after it starts");
}

}  // namespace horde
