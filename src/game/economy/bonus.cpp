/*
 * Raises fixed counter changes for the reward and price buttons, hides a cover according to a
 * stored access value and reloads the running scene. The button methods keep no total: each raises
 * an event with a signed amount and leaves the sum to its listeners. Creation reads the access
 * value, so objectName must be set by then.
 */
#include "game/economy/bonus.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void Bonus::onCreate() { accessUpdate(); }

void Bonus::accessUpdate() {
  access = readAccess(world().prefs(), objectName);
  // Only 1 hides the cover. Any other value leaves it as the scene has it, because this method
  // never shows it again.
  if (access == 1) setActive(blocked, false);
}

// Loot-case rewards: coins by the rarity of the drop, or one knife token.
void Bonus::black() { updateCoinCounter.raise(10); }
void Bonus::blue() { updateCoinCounter.raise(30); }
void Bonus::purple() { updateCoinCounter.raise(80); }
void Bonus::red() { updateCoinCounter.raise(190); }
void Bonus::yellow() { updateCoinCounter.raise(500); }
void Bonus::knife() { updateKerCounter.raise(1); }
// Takes ten diamonds with no check: a balance may go below zero.
void Bonus::price() { updateDiamondCounter.raise(-10); }
void Bonus::testersDiamonds() { updateDiamondCounter.raise(500); }

void Bonus::restart() {
  SceneLoader& scenes = world().scenes();
  // The index is taken at the moment of the call, so the same button reloads whichever scene is
  // active.
  scenes.loadIndex(scenes.activeIndex());
}

// The first code is registered as "_promo", without a number, while the operation that redeems it
// is "Promo1".
void Bonus::describe(ClassBuilder<Bonus>& b) {
  b.summary("pickup by bonusName, promo-code panel, loot-case reward buttons")
      .field("bonusName", &Bonus::bonusName)
      .field("collisionHeal", &Bonus::collisionHeal)
      .field("collisionTag", &Bonus::collisionTag)
      .field("block", &Bonus::block)
      .field("_inputField", &Bonus::inputField)
      .field("_promo", &Bonus::promo1)
      .field("_promo2", &Bonus::promo2)
      .field("_promo3", &Bonus::promo3)
      .field("_promo4", &Bonus::promo4)
      .field("_promo5", &Bonus::promo5)
      .field("objectName", &Bonus::objectName)
      .field("access", &Bonus::access)
      .field("blocked", &Bonus::blocked)
      .operation("Ok", &Bonus::ok)
      .operation("Promo1", &Bonus::redeemPromo1)
      .operation("Promo2", &Bonus::redeemPromo2)
      .operation("Promo3", &Bonus::redeemPromo3)
      .operation("Promo4", &Bonus::redeemPromo4)
      .operation("Promo5", &Bonus::redeemPromo5)
      .operation("Black", &Bonus::black)
      .operation("Blue", &Bonus::blue)
      .operation("Purple", &Bonus::purple)
      .operation("Red", &Bonus::red)
      .operation("Yellow", &Bonus::yellow)
      .operation("Knife", &Bonus::knife)
      .operation("Price", &Bonus::price)
      .operation("TestersDiamonds", &Bonus::testersDiamonds)
      .operation("Restart", &Bonus::restart);
}

}  // namespace horde
