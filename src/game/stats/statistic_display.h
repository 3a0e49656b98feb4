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

struct StatisticSpec {
  DisplaySpec display;
  int32_t firstTier;             // access 1 from this total on
  int32_t secondTier;            // access 2 from this total on; 0: one tier only
  const char* secondCoverField;  // "blockMil" / "blocktwo"; nullptr for one tier
  // Re-reads the key (hiding the covers) after writing the second tier; the
  // earned-coins statistic does not, so its second cover waits for a reload.
  bool refreshAfterSecond;
  // Enable shows the total through displayUpdate(0) instead of show + checks.
  bool showThroughUpdate;
};

class StatisticDisplay : public CounterDisplay {
 public:
  explicit StatisticDisplay(const StatisticSpec& row) : CounterDisplay(row.display), stat_(row) {}

  std::string objectName;
  int32_t access = 0;
  ObjectRef block;
  ObjectRef secondBlock;  // blockMil / blocktwo

  void onCreate() override;

  static std::span<const StatisticSpec> rows();
  static void describe(ClassBuilder<StatisticDisplay>& b, const StatisticSpec& row);

 protected:
  void showOnEnable() override;
  // Died / Master / Ended, or the earned-coins checks.
  void achievementChecks() override;

 private:
  // Reads the access key and hides the covers it earns (AccessUpdate, or
  // the creation read of a one-tier statistic).
  void AccessUpdate();
  const StatisticSpec& stat_;
};

}  // namespace horde
