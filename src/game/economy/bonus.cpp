/*
 * Handles the access cover and the reward, price and reload buttons of Bonus. The buttons hold no
 * balance themselves: each raises a signed amount on a counter event, positive to give and
 * negative to take.
 */
#include "game/economy/bonus.h"

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void Bonus::onCreate() { AccessUpdate(); }

// Copies the stored value into access, replacing whatever the field held before. The cover is only
// ever hidden here: a value other than 1 leaves it as it was and does not bring it back.
void Bonus::AccessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(blocked, false);
}

// Loot-case rewards: coins by the rarity of the drop, or one knife token.
void Bonus::Black() { updateCoinCounter.raise(10); }
// Unlike coin pickups, these coin rewards do not raise updateStataCounter, so they add nothing to
// the earned-coins statistic.
void Bonus::Blue() { updateCoinCounter.raise(30); }
void Bonus::Purple() { updateCoinCounter.raise(80); }
void Bonus::Red() { updateCoinCounter.raise(190); }
void Bonus::Yellow() { updateCoinCounter.raise(500); }
void Bonus::Knife() { updateKerCounter.raise(1); }
// Takes ten diamonds with no check: a balance may go below zero.
void Bonus::Price() { updateDiamondCounter.raise(-10); }
void Bonus::TestersDiamonds() { updateDiamondCounter.raise(500); }

void Bonus::Restart() {
  SceneLoader& scenes = world().scenes();
  // The index is read at the moment of the call, so the same button works in any scene: with scene
  // 4 active it loads 4 again.
  scenes.LoadIndex(scenes.ActiveIndex());
}

void Bonus::describe(ClassBuilder<Bonus>& b) {
  // The registered names of the panel fields carry an underscore, and the first code is plain
  // _promo although its member is promo1.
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
      .operation("Ok", &Bonus::Ok)
      .operation("Promo1", &Bonus::Promo1)
      .operation("Promo2", &Bonus::Promo2)
      .operation("Promo3", &Bonus::Promo3)
      .operation("Promo4", &Bonus::Promo4)
      .operation("Promo5", &Bonus::Promo5)
      .operation("Black", &Bonus::Black)
      .operation("Blue", &Bonus::Blue)
      .operation("Purple", &Bonus::Purple)
      .operation("Red", &Bonus::Red)
      .operation("Yellow", &Bonus::Yellow)
      .operation("Knife", &Bonus::Knife)
      .operation("Price", &Bonus::Price)
      .operation("TestersDiamonds", &Bonus::TestersDiamonds)
      .operation("Restart", &Bonus::Restart);
}

}  // namespace horde
