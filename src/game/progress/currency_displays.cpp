// The seven currency and purchase displays: CoinDisplay, DiamondDisplay,
// EggDisplay, AWPDisplay, KerambitDisplay, ArmorCounterDisplay, DisplayBue.
// One CounterDisplay implementation, one row each.
#include "engine/class_registry.h"
#include "engine/process_state.h"
#include "game/progress/counter_display.h"
#include "game/progress/counter_events.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// Class-level totals: every instance of the class adds to and writes the
// same one. They live for the run; each enable reads the key again.
struct SharedTotals {
  // CoinDisplay has no slot here: its row sets no sharedTotal. The other six rows each point at
  // their own slot, so no two classes mix their amounts.
  static inline int32_t diamond = 0;
  static inline int32_t egg = 0;
  static inline int32_t awp = 0;
  static inline int32_t kerambit = 0;
  static inline int32_t armor = 0;
  static inline int32_t buy = 0;
};

// The constant exists for its initialiser, which registers the reset during static initialisation;
// its value is not read. A total added to SharedTotals has to be added here too, or it would
// survive a process reset.
[[maybe_unused]] const bool kTotalsReset = onProcessReset([] {
  SharedTotals::diamond = SharedTotals::egg = SharedTotals::awp = 0;
  SharedTotals::kerambit = SharedTotals::armor = SharedTotals::buy = 0;
});

// Field names repeat between rows (KerambitDisplay also uses "AWPText" and "AWPAmount"), so what
// tells the rows apart is className, event, key and sharedTotal. CoinDisplay listens to the coin
// event of BonusEvents, not to the one of the same name in CoinEvents. The armor row totals under
// "Armorr"; "Armor" is a loadout choice and must not be used here. Designated initialisers have to
// follow the member order of CounterDisplayRow.
const CounterDisplayRow kRows[] = {
    {.className = "CoinDisplay",
     .labelField = "coinText",
     .totalField = "coinAmount",
     .totalPublic = true,
     .event = &BonusEvents::updateCoinCounter,
     .key = keys::kCoins},
    {.className = "DiamondDisplay",
     .labelField = "coinText",
     .totalField = "coinAmount",
     .sharedTotal = &SharedTotals::diamond,
     .event = &BonusEvents::updateDiamondCounter,
     .key = keys::kDiamonds},
    {.className = "EggDisplay",
     .labelField = "coinText",
     .totalField = "coinAmount",
     .sharedTotal = &SharedTotals::egg,
     .event = &ExBonusEvents::updateEggCounter,
     .key = keys::kEggs},
    {.className = "AWPDisplay",
     .labelField = "AWPText",
     .totalField = "AWPAmount",
     .sharedTotal = &SharedTotals::awp,
     .event = &BonusEvents::updateAWPCounter,
     .key = keys::kAWP},
    {.className = "KerambitDisplay",
     .labelField = "AWPText",
     .totalField = "AWPAmount",
     .sharedTotal = &SharedTotals::kerambit,
     .event = &BonusEvents::updateKerCounter,
     .key = keys::kKer},
    {.className = "ArmorCounterDisplay",
     .labelField = "zombText",
     .totalField = "zombAmount",
     .sharedTotal = &SharedTotals::armor,
     .event = &ArrowHealthEvents::updateArmorCounter,
     .key = keys::kArmorr},
    {.className = "DisplayBue",
     .labelField = "zombText",
     .totalField = "zombAmount",
     .sharedTotal = &SharedTotals::buy,
     .event = &ShopEvents::updateBuyCounter,
     .key = keys::kBuy},
};

}  // namespace

// The span views a constant table with static storage, so references to its rows stay valid for
// the whole run.
std::span<const CounterDisplayRow> CounterDisplay::rows() { return kRows; }

// The explicit std::string is needed because a literal and a const char* key cannot be joined with
// +. For CoinDisplay the summary ends in "coins" within quotes.
void CounterDisplay::describe(ClassBuilder<CounterDisplay>& b, const CounterDisplayRow& row) {
  b.summary(std::string("label totalling a counter event under \"") + row.key + "\"");
  describeCounter(b, row);
}

}  // namespace horde
