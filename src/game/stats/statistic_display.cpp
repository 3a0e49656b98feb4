#include "game/stats/statistic_display.h"

#include <array>

#include "engine/process_state.h"
#include "engine/world.h"
#include "game/progress/counter_events.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// Class-level totals of the displays that share one.
int32_t g_dieTotal = 0;
int32_t g_missTotal = 0;
int32_t g_stataTotal = 0;
[[maybe_unused]] const bool g_resetTotals =
    onProcessReset([] { g_dieTotal = g_missTotal = g_stataTotal = 0; });

const std::array<StatisticSpec, 4> kStatistics{{
    {{"DieCounter", "zombText", "zombAmount", false, &g_dieTotal, &HealthEvents::updateDieCounter,
      keys::kDie},
     400,
     0,
     nullptr,
     false,
     false},
    {{"MissCounter", "coinText", "coinAmount", false, &g_missTotal, &BonusEvents::updateMissCounter,
      keys::kMiss},
     100,
     0,
     nullptr,
     false,
     false},
    {{"CoinsStata", "zombText", "zombAmount", false, &g_stataTotal,
      &BonusEvents::updateStataCounter, keys::kStata},
     10000,
     50000,
     "blockMil",
     false,
     true},
    {{"Statistic", "zombText", "zombAmount", true, nullptr, &ZombieHealthEvents::updateZombCounter,
      keys::kZomb},
     100,
     1000,
     "blocktwo",
     true,
     false},
}};

}  // namespace

std::span<const StatisticSpec> StatisticDisplay::rows() { return kStatistics; }

void StatisticDisplay::onCreate() { AccessUpdate(); }

void StatisticDisplay::AccessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) {
    setActive(block, false);
  } else if (access == 2 && stat_.secondTier != 0) {
    setActive(block, false);
    setActive(secondBlock, false);
  }
}

void StatisticDisplay::showOnEnable() {
  if (stat_.showThroughUpdate)
    displayUpdate(0);
  else
    CounterDisplay::showOnEnable();
}

void StatisticDisplay::achievementChecks() {
  const int32_t amount = total();
  if (amount < stat_.firstTier) return;
  PrefStore& prefs = world().prefs();
  writeAccess(prefs, objectName, 1);
  AccessUpdate();
  if (stat_.secondTier == 0 || amount < stat_.secondTier) return;
  writeAccess(prefs, objectName, 2);
  if (stat_.refreshAfterSecond) AccessUpdate();
}

void StatisticDisplay::describe(ClassBuilder<StatisticDisplay>& b, const StatisticSpec& row) {
  b.summary(std::string("lifetime statistic \"") + row.display.key + "\" with its achievements");
  CounterDisplay::describe(b, row.display);
  b.field("objectName", &StatisticDisplay::objectName)
      .field("access", &StatisticDisplay::access)
      .field("block", &StatisticDisplay::block);
  if (row.secondCoverField) b.field(row.secondCoverField, &StatisticDisplay::secondBlock);
}

}  // namespace horde
