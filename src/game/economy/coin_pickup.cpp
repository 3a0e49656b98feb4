/*
 * Raises the pickup's own event on the player's touch, with 1 for "coin" or 2 for "coinTwo", then
 * removes the object; another tag or name leaves it in place.
 */
#include "game/economy/coin_pickup.h"

#include "engine/class_registry.h"
#include "engine/physics.h"

namespace horde {

void CoinPickup::onTriggerBegin(Collider& other) {
  if (other.object().tag() != "Player") return;
  int32_t amount = 0;
  if (bonusName == "coin")
    amount = 1;
  else if (bonusName == "coinTwo")
    amount = 2;
  else
    return;
  updateCoinCounter.raise(amount);
  destroySelf();
}

void CoinPickup::describe(ClassBuilder<CoinPickup>& b) {
  b.summary("coin pickup on its own event (counted by no display)")
      .field("bonusName", &CoinPickup::bonusName);
}

}  // namespace horde
