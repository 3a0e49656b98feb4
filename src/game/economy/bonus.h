// Bonus: the general pickup (coins, diamonds, health packs, level rewards),
// the promo-code panel with five codes, and the loot-case reward, price and
// reload buttons. Every Bonus reads its access key when created and hides
// its `blocked` cover on the value 1.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

class Bonus : public Behaviour, public BonusEvents {
 public:
  std::string bonusName;
  int32_t collisionHeal = 100;
  // Set in the pickup templates but read by nothing: a pickup answers the
  // "Player" tag only, and the cover it hides is `blocked`.
  std::string collisionTag;
  ObjectRef block;
  ComponentRef<TextField> inputField;  // the promo panel's field: the code, then the answer
  std::string promo1;                  // the five codes, in the order Ok tests them
  std::string promo2;
  std::string promo3;
  std::string promo4;
  std::string promo5;
  std::string objectName;
  int32_t access = 0;
  ObjectRef blocked;

  void onCreate() override;
  void onTriggerBegin(Collider& other) override;

  // Promo panel: checks the typed text against the five codes in order.
  void ok();
  void redeemPromo1();
  void redeemPromo2();
  void redeemPromo3();
  void redeemPromo4();
  void redeemPromo5();

  // Loot-case reward buttons, the case price and the testers' diamonds.
  void black();
  void blue();
  void purple();
  void red();
  void yellow();
  void knife();
  void price();
  void testersDiamonds();
  // Reloads the active scene.
  void restart();

  static void describe(ClassBuilder<Bonus>& b);

 private:
  void accessUpdate();
  // Redeems code `index` (0..4) unless its flag says it was used.
  void redeem(int index);
};

}  // namespace horde
