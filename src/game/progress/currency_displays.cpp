#include "game/progress/currency_displays.h"

#include <memory>

#include "engine/process_state.h"
#include "game/progress/counter_events.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// Class-level totals: every instance of the class adds to and writes the
// same one. They live for the run; each enable reads the key again.
struct SharedTotals {
  static inline int32_t diamond = 0;
  static inline int32_t egg = 0;
  static inline int32_t awp = 0;
  static inline int32_t kerambit = 0;
  static inline int32_t armor = 0;
  static inline int32_t buy = 0;
};

const bool kTotalsReset = onProcessReset([] {
  SharedTotals::diamond = SharedTotals::egg = SharedTotals::awp = 0;
  SharedTotals::kerambit = SharedTotals::armor = SharedTotals::buy = 0;
});

// class, label field, total field, total public, shared total, event, key
const DisplaySpec kRows[] = {
    {"CoinDisplay", "coinText", "coinAmount", true, nullptr, &BonusEvents::updateCoinCounter,
     keys::kCoins},
    {"DiamondDisplay", "coinText", "coinAmount", false, &SharedTotals::diamond,
     &BonusEvents::updateDiamondCounter, keys::kDiamonds},
    {"EggDisplay", "coinText", "coinAmount", false, &SharedTotals::egg,
     &ExBonusEvents::updateEggCounter, keys::kEggs},
    {"AWPDisplay", "AWPText", "AWPAmount", false, &SharedTotals::awp,
     &BonusEvents::updateAWPCounter, keys::kAWP},
    {"KerambitDisplay", "AWPText", "AWPAmount", false, &SharedTotals::kerambit,
     &BonusEvents::updateKerCounter, keys::kKer},
    {"ArmorCounterDisplay", "zombText", "zombAmount", false, &SharedTotals::armor,
     &ArrowHealthEvents::updateArmorCounter, keys::kArmorr},
    {"DisplayBue", "zombText", "zombAmount", false, &SharedTotals::buy,
     &ShopEvents::updateBuyCounter, keys::kBuy},
};

}  // namespace

std::span<const DisplaySpec> currencyDisplaySpecs() { return kRows; }

void registerCurrencyDisplays(ClassRegistry& r) {
  (void)kTotalsReset;
  for (const DisplaySpec& row : kRows) {
    auto b = r.add<CounterDisplay>(row.className,
                                   [&row] { return std::make_unique<CounterDisplay>(row); });
    b.summary(std::string("label totalling a counter event under \"") + row.key + "\"");
    CounterDisplay::describe(b, row);
  }
}

}  // namespace horde
