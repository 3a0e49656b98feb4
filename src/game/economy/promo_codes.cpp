// The promo panel of Bonus: five designer-set codes, each redeemable once
// per stored progress under its own flag key.
#include <array>
#include <utility>

#include "engine/world.h"
#include "game/economy/bonus.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// One event raise of a reward. A default-constructed slot keeps a null event, and redeem skips it.
struct PromoReward {
  CounterEvent* event = nullptr;  // nullptr: none
  int32_t amount = 0;
};

struct PromoCode {
  const char* flagKey;
  std::array<PromoReward, 2> raises{};  // in this order
  bool unlocksSecret = false;           // writes 1 under objectName + "Access"
  const char* message;
};

// Table order is the contract: index i here belongs to the i-th text that ok compares and to
// redeemPromo(i+1). Moving an entry moves its flag key, reward and message to another code.
const std::array<PromoCode, 5>& promoCodes() {
  static const std::array<PromoCode, 5> codes{{
      {.flagKey = keys::kPromo1Used,
       .raises = {{{.event = &BonusEvents::updateAWPCounter, .amount = 1}}},
       .message = "АВП можно разблокировать!"},
      {.flagKey = keys::kPromo2Used,
       .raises = {{{.event = &BonusEvents::updateDiamondCounter, .amount = 150},
                   {.event = &BonusEvents::updateStataCounter, .amount = 150}}},
       .message = "+150 алмазов!"},
      {.flagKey = keys::kPromo3Used,
       .raises = {{{.event = &BonusEvents::updateCoinCounter, .amount = 50},
                   {.event = &BonusEvents::updateStataCounter, .amount = 50}}},
       .message = "+50 монет!"},
      {.flagKey = keys::kPromo4Used,
       .raises = {{{.event = &BonusEvents::updateCoinCounter, .amount = 30},
                   {.event = &BonusEvents::updateStataCounter, .amount = 30}}},
       .message = "+30 монет!"},
      {.flagKey = keys::kPromo5Used, .unlocksSecret = true, .message = "Секретное достижение!"},
  }};
  return codes;
}

constexpr const char* kWrongCode = "Неверный код!";

}  // namespace

// Compares the whole typed text, case included, with the designer's codes in order. The first
// match wins, so of two equal codes only the earlier is redeemed here.
void Bonus::ok() {
  TextField* field = inputField.get();
  if (!field) return;
  const std::string typed = field->text;
  const std::array<const std::string*, 5> codes{&promo1, &promo2, &promo3, &promo4, &promo5};
  for (int i = 0; i < 5; ++i) {
    // A code the level designer left empty never matches.
    if (!codes[i]->empty() && typed == *codes[i]) {
      redeem(i);
      return;
    }
  }
  field->setText(kWrongCode);
}

void Bonus::redeemPromo1() { redeem(0); }
void Bonus::redeemPromo2() { redeem(1); }
void Bonus::redeemPromo3() { redeem(2); }
void Bonus::redeemPromo4() { redeem(3); }
void Bonus::redeemPromo5() { redeem(4); }

// The index must be 0 to 4, since the table lookup has no bounds check. For example, redeem(1)
// raises 150 on the diamond event, then 150 on the stata event, sets the flag and shows the
// message.
void Bonus::redeem(int index) {
  const PromoCode& code = promoCodes()[index];
  PrefStore& prefs = world().prefs();
  // Any non-zero flag means used: the call ends before a reward or message, and the field keeps
  // what was typed.
  if (prefs.readInt(code.flagKey) != 0) return;
  // Raising stores nothing by itself: the subscribed displays add the amount and write their
  // totals when disabled.
  for (const PromoReward& r : code.raises)
    if (r.event) r.event->raise(r.amount);
  if (code.unlocksSecret) writeAccess(prefs, objectName, 1);
  prefs.writeInt(code.flagKey, 1);
  // The answer replaces the typed text in the field itself.
  if (TextField* field = inputField.get()) field->setText(code.message);
}

}  // namespace horde
