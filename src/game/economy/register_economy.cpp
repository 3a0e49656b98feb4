// Registers the economy behaviours: pickups, promo codes, shops, loot
// cases and the loadout.
#include <memory>

#include "engine/class_registry.h"
#include "game/economy/bonus.h"
#include "game/economy/cases.h"
#include "game/economy/coin_pickup.h"
#include "game/economy/egg_bonus.h"
#include "game/economy/loadout.h"
#include "game/economy/shop.h"

namespace horde {

// Classes added here hand the builder returned by add to their own describe, which attaches the
// summary, fields and operations.
void registerEconomy(ClassRegistry& r) {
  auto bonus = r.add<Bonus>("Bonus");
  Bonus::describe(bonus);
  auto coinPickup = r.add<coin>("coin");
  coin::describe(coinPickup);
  auto egg = r.add<ExBonus>("ExBonus");
  ExBonus::describe(egg);

  // One C++ class is registered once per row, under the row's class name.
  for (const ShopSpec& row : Shop::rows()) {
    // Capturing the row by reference outlives the loop because Shop::rows() views a static table;
    // each Shop keeps that same reference.
    auto b = r.add<Shop>(row.className, [&row] { return std::make_unique<Shop>(row); });
    Shop::describe(b, row);
  }

  auto sprites = r.add<SpriteCases>("SpriteCases");
  SpriteCases::describe(sprites);
  auto cases = r.add<Cases>("Cases");
  Cases::describe(cases);
  auto scroll = r.add<ScrollCases>("ScrollCases");
  ScrollCases::describe(scroll);

  registerLoadout(r);
}

}  // namespace horde
