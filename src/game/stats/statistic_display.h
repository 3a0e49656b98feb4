// The four lifetime statistics: counter displays that turn their total into
// achievements. At a threshold a display writes the access value under
// objectName + "Access" and uncovers the achievement by deactivating its
// cover(s). DieCounter and MissCounter have one tier; CoinsStata and
// Statistic two, the second with a cover of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/class_registry.h"
#include "engine/handles.h"
#include "game/progress/counter_display.h"

namespace horde {

struct StatisticRow {
  CounterDisplayRow display;
  int32_t firstTier;                       // access 1 from this total on
  int32_t secondTier = 0;                  // access 2 from this total on; 0: one tier only
  const char* secondCoverField = nullptr;  // "blockMil" / "blocktwo"; nullptr for one tier
  // Re-reads the key (hiding the covers) after writing the second tier; the
  // earned-coins statistic does not, so its second cover waits for a reload.
  bool refreshAfterSecond = false;
  // Enable shows the total through displayUpdate(0) instead of show + checks.
  bool showThroughUpdate = false;
};

// A statistic registers under the name of its display row.
inline const char* rowClassName(const StatisticRow& row) { return row.display.className; }

class StatisticDisplay : public CounterDisplay {
 public:
  explicit StatisticDisplay(const StatisticRow& row) : CounterDisplay(row.display), row_(row) {}

  std::string objectName;
  int32_t access = 0;
  ObjectRef block;
  ObjectRef secondBlock;  // blockMil / blocktwo

  void onCreate() override;

  static std::span<const StatisticRow> rows();
  static void describe(ClassBuilder<StatisticDisplay>& b, const StatisticRow& row);

 protected:
  void showOnEnable() override;
  // Earns the tiers the total has reached and uncovers them.
  void achievementChecks() override;

 private:
  // Reads the access key and hides the covers it has earned; at creation
  // too, so an achievement earned in an earlier run shows uncovered.
  void accessUpdate();
  const StatisticRow& row_;
};

}  // namespace horde
