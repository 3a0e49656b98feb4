// Registers the statistics displays and the achievement covers.
#include <memory>

#include "engine/class_registry.h"
#include "game/stats/achievement.h"
#include "game/stats/statistic_display.h"

namespace horde {

void registerStats(ClassRegistry& r) {
  for (const StatisticSpec& row : StatisticDisplay::rows()) {
    // One C++ class is registered under a different name for each row. The factory keeps a
    // reference to its row, which requires the table behind rows() to outlive the registry's use
    // of it.
    auto b = r.add<StatisticDisplay>(row.display.className,
                                     [&row] { return std::make_unique<StatisticDisplay>(row); });
    // Described per row, because field names differ between the statistics.
    StatisticDisplay::describe(b, row);
  }
  auto cover = r.add<Achivment>("Achivment");
  Achivment::describe(cover);
  r.add<AchivmentsDestroy>("AchivmentsDestroy")
      .summary("removes its own object 7 s after it starts");
}

}  // namespace horde
