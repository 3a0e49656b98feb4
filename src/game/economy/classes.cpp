// The economy classes: pickups and promo codes, shops, loot cases and the
// loadout.
#include "engine/class_registry.h"
#include "game/economy/bonus.h"
#include "game/economy/cases.h"
#include "game/economy/coin_pickup.h"
#include "game/economy/egg_bonus.h"
#include "game/economy/loadout.h"
#include "game/economy/shop.h"

namespace horde {

void registerEconomy(ClassRegistry& r) {
  r.add<Bonus>("Bonus");
  r.add<CoinPickup>("coin");
  r.add<ExBonus>("ExBonus");
  r.addRows<Shop>();
  r.add<SpriteCases>("SpriteCases");
  r.add<Cases>("Cases");
  r.add<ScrollCases>("ScrollCases");
  r.addRows<ChoiceButton>();
  r.addRows<ChosenSpawn>();
  r.add<Background>("Background");
  r.add<ChangeImage>("ChangeImage");
}

}  // namespace horde
