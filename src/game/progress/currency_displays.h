// The seven currency and purchase displays: CoinDisplay, DiamondDisplay,
// EggDisplay, AWPDisplay, KerambitDisplay, ArmorCounterDisplay, DisplayBue.
// One CounterDisplay implementation, one row each.
#pragma once

#include <span>

#include "engine/class_registry.h"
#include "game/progress/counter_display.h"

namespace horde {

std::span<const DisplaySpec> currencyDisplaySpecs();
void registerCurrencyDisplays(ClassRegistry& r);

}  // namespace horde
