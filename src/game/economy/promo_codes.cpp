// The promo panel of Bonus: five designer-set codes, each redeemable once
// per stored progress under its own flag key.
#include <array>
#include <utility>

#include "engine/world.h"
#include "game/economy/bonus.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

struct PromoReward {
  CounterEvent* event;  // nullptr: none
  int32_t amount;
};

struct PromoCode {
  const char* flagKey;
  std::array<PromoReward, 2> raises;  // in this order
  bool unlocksSecret;                 // writes 1 under objectName + "Access"
  const char* message;
};

const std::array<PromoCode, 5>& promoCodes() {
  static const std::array<PromoCode, 5> codes{{
      {keys::kPromo1Used,
       {{{&BonusEvents::updateAWPCounter, 1}, {nullptr, 0}}},
       false,
       "АВП можно разблокировать!"},
      {keys::kPromo2Used,
       {{{&BonusEvents::updateDiamondCounter, 150}, {&BonusEvents::updateStataCounter, 150}}},
       false,
       "+150 алмазов!"},
      {keys::kPromo3Used,
       {{{&BonusEvents::updateCoinCounter, 50}, {&BonusEvents::updateStataCounter, 50}}},
       false,
       "+50 монет!"},
      {keys::kPromo4Used,
       {{{&BonusEvents::updateCoinCounter, 30}, {&BonusEvents::updateStataCounter, 30}}},
       false,
       "+30 монет!"},
      {keys::kPromo5Used, {{{nullptr, 0}, {nullptr, 0}}}, true, "Секретное достижение!"},
  }};
  return codes;
}

constexpr const char* kWrongCode = "Неверный код!";

}  // namespace

void Bonus::Ok() {
  TextField* field = _inputField.get();
  if (!field) return;
  const std::string typed = field->text;
  const std::array<const std::string*, 5> codes{&_promo, &_promo2, &_promo3, &_promo4, &_promo5};
  for (int i = 0; i < 5; ++i) {
    // A code the level designer left empty never matches.
    if (!codes[i]->empty() && typed == *codes[i]) {
      redeem(i);
      return;
    }
  }
  field->setText(kWrongCode);
}

void Bonus::Promo1() { redeem(0); }
void Bonus::Promo2() { redeem(1); }
void Bonus::Promo3() { redeem(2); }
void Bonus::Promo4() { redeem(3); }
void Bonus::Promo5() { redeem(4); }

void Bonus::redeem(int index) {
  const PromoCode& code = promoCodes()[index];
  PrefStore& prefs = world().prefs();
  if (prefs.ReadInt(code.flagKey) != 0) return;
  for (const PromoReward& r : code.raises)
    if (r.event) r.event->raise(r.amount);
  if (code.unlocksSecret) writeAccess(prefs, objectName, 1);
  prefs.WriteInt(code.flagKey, 1);
  if (TextField* field = _inputField.get()) field->setText(code.message);
}

}  // namespace horde
