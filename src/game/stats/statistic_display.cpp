/*
 * Drives four lifetime statistics from one table, whose rows name the label, total, event and key
 * of a counter and the thresholds of its achievements. An instance keeps a reference to its row
 * and branches on the row's values instead of on its class. achievementChecks compares the total
 * with the thresholds and writes the tier to the preference store; accessUpdate reads the tier
 * back and hides covers, so earning and showing meet only in the store.
 */
#include "game/stats/statistic_display.h"

#include <array>

#include "engine/class_registry.h"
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
// The constant's value is not used; its initialiser registers the reset, which zeroes the three
// shared totals together.
[[maybe_unused]] const bool g_resetTotals =
    onProcessReset([] { g_dieTotal = g_missTotal = g_stataTotal = 0; });

// The first three rows point at the totals above; the last names no shared total and sets
// totalPublic instead.
const std::array<StatisticRow, 4> kStatistics{{
    {.display = {.className = "DieCounter",
                 .labelField = "zombText",
                 .totalField = "zombAmount",
                 .sharedTotal = &g_dieTotal,
                 .event = &HealthEvents::updateDieCounter,
                 .key = keys::kDie},
     .firstTier = 400},
    {.display = {.className = "MissCounter",
                 .labelField = "coinText",
                 .totalField = "coinAmount",
                 .sharedTotal = &g_missTotal,
                 .event = &BonusEvents::updateMissCounter,
                 .key = keys::kMiss},
     .firstTier = 100},
    {.display = {.className = "CoinsStata",
                 .labelField = "zombText",
                 .totalField = "zombAmount",
                 .sharedTotal = &g_stataTotal,
                 .event = &BonusEvents::updateStataCounter,
                 .key = keys::kStata},
     .firstTier = 10000,
     .secondTier = 50000,
     .secondCoverField = "blockMil",
     .showThroughUpdate = true},
    {.display = {.className = "Statistic",
                 .labelField = "zombText",
                 .totalField = "zombAmount",
                 .totalPublic = true,
                 .event = &ZombieHealthEvents::updateZombCounter,
                 .key = keys::kZomb},
     .firstTier = 100,
     .secondTier = 1000,
     .secondCoverField = "blocktwo",
     .refreshAfterSecond = true},
}};

}  // namespace

std::span<const StatisticRow> StatisticDisplay::rows() { return kStatistics; }

void StatisticDisplay::onCreate() { accessUpdate(); }

void StatisticDisplay::accessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) {
    setActive(block, false);
  } else if (access == 2 && row_.secondTier != 0) {
    // Both covers are hidden here because after a reload the store holds just the 2, so the branch
    // for 1 does not run.
    setActive(block, false);
    setActive(secondBlock, false);
  }
}

void StatisticDisplay::showOnEnable() {
  if (row_.showThroughUpdate)
    displayUpdate(0);
  else
    CounterDisplay::showOnEnable();
}

void StatisticDisplay::achievementChecks() {
  const int32_t amount = total();
  // Traced for Statistic with tiers 100 and 1000: 99 returns here, 100 writes 1 and refreshes, and
  // 1000 does the same, then writes 2 and refreshes again.
  if (amount < row_.firstTier) return;
  PrefStore& prefs = world().prefs();
  writeAccess(prefs, objectName, 1);
  accessUpdate();
  if (row_.secondTier == 0 || amount < row_.secondTier) return;
  writeAccess(prefs, objectName, 2);
  if (row_.refreshAfterSecond) accessUpdate();
}

void StatisticDisplay::describe(ClassBuilder<StatisticDisplay>& b, const StatisticRow& row) {
  b.summary(std::string("lifetime statistic \"") + row.display.key + "\" with its achievements");
  describeCounter(b, row.display);
  b.field("objectName", &StatisticDisplay::objectName)
      .field("access", &StatisticDisplay::access)
      .field("block", &StatisticDisplay::block);
  // A one-tier row has a null field name, so its description leaves the second cover out.
  if (row.secondCoverField) b.field(row.secondCoverField, &StatisticDisplay::secondBlock);
}

}  // namespace horde
