/*
 * Raises the egg counter from two sources: the player's touch on an egg gives 1, and the right
 * code typed in the text field gives 200. Removing the object ends the pickup, and a stored flag
 * ends the code.
 */
#include "game/economy/egg_bonus.h"

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {

void ExBonus::onTriggerBegin(Collider& other) {
  if (other.object().tag() != "Player" || bonusName != "egg") return;
  updateEggCounter.raise(1);
  destroySelf();
}

void ExBonus::ok2() {
  PrefStore& prefs = world().prefs();
  if (prefs.readInt(keys::kEggPromoUsed) != 0) return;
  TextField* field = inputField.get();
  if (!field) return;
  // An egg code the level designer left empty never matches.
  if (eggPromo.empty() || field->text != eggPromo) {
    // The flag is not written on this path, so another code can be tried.
    field->setText("Неверный код!");
    return;
  }
  updateEggCounter.raise(200);
  // From now on ok2() returns at its first test, so the 200 is not raised again.
  prefs.writeInt(keys::kEggPromoUsed, 1);
  field->setText("+200 монет!");
}

void ExBonus::describe(ClassBuilder<ExBonus>& b) {
  b.summary("egg pickup and the egg promo code")
      .field("bonusName", &ExBonus::bonusName)
      .field("collisionHeal", &ExBonus::collisionHeal)
      .field("collisionTag", &ExBonus::collisionTag)
      .field("_inputField", &ExBonus::inputField)
      .field("_promo2", &ExBonus::eggPromo)
      .operation("Ok2", &ExBonus::ok2);
}

}  // namespace horde
