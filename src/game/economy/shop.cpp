/*
 * Runs a shop from creation to purchase, with the differences between shops held in a row table.
 * Creation and each completed purchase go through the same refresh, which rereads the store and
 * updates the amount label. A press checks access and funds before it writes anything, so a
 * refused press leaves the store unchanged.
 */
#include "game/economy/shop.h"

#include <array>

#include "engine/class_registry.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

// Each Shop holds a reference to its row, so the table needs static storage. Options left out take
// the ShopRow defaults, such as the CoinCount label.
constexpr std::array<ShopRow, 5> kShops{{
    {.className = "Shop",
     .currencyKey = keys::kCoins,
     .countsPurchase = true,
     .hasClearProgress = true},
    {.className = "ShopAWP",
     .currencyKey = keys::kAWP,
     .amountLabelField = "AWPCount",
     .hasClearProgress = true},
    {.className = "ShopEggs", .currencyKey = keys::kEggs},
    {.className = "ShopKerambit", .currencyKey = keys::kKer, .hasClearProgress = true},
    {.className = "CaseBuy", .currencyKey = keys::kDiamonds, .opensPanel = true},
}};

// Switches off the label's whole scene object, not just its text; an unset reference is skipped.
void hideLabelObject(const ComponentRef<Label>& label) {
  if (Label* l = label.get()) l->object().setActive(false);
}

}  // namespace

std::span<const ShopRow> Shop::rows() { return kShops; }

void Shop::onCreate() { accessUpdate(); }

void Shop::accessUpdate() {
  PrefStore& prefs = world().prefs();
  access = readAccess(prefs, objectName);
  if (Label* l = amountLabel.get()) l->setText(formatInt(prefs.readInt(row_.currencyKey)));
  // The case shop stops after the amount label, so its cover and price stay until a payment hides
  // them. Other shops go on only once the item is owned.
  if (row_.opensPanel || access != 1) return;
  setActive(block, false);
  hideLabelObject(objectPrice);
}

void Shop::onButtonDown() {
  PrefStore& prefs = world().prefs();
  const int32_t amount = prefs.readInt(row_.currencyKey);
  // Any non-zero access refuses the press, so an unlocked item is not charged twice.
  if (access != 0) return;
  // Too little to pay: nothing changes and nothing is shown.
  if (amount < price) return;
  if (!row_.opensPanel) writeAccess(prefs, objectName, 1);
  // An amount equal to the price passes the check: 300 at price 300 leaves 0, and 500 leaves 200.
  prefs.writeInt(row_.currencyKey, amount - price);
  if (row_.countsPurchase) updateBuyCounter.raise(1);
  if (row_.opensPanel) {
    setActive(block, false);
    setActive(plane, true);
    hideLabelObject(objectPrice);
  }
  // Rereads what was just written, so the label shows the reduced amount and an unlock shop hides
  // its cover.
  accessUpdate();
}

void Shop::deletedProgress() { clearProgress(world().prefs()); }

void Shop::describe(ClassBuilder<Shop>& b, const ShopRow& row) {
  if (row.opensPanel) {
    b.summary("pays diamonds to open the loot-case panel")
        .field("price", &Shop::price)
        .field("access", &Shop::access)
        .field("block", &Shop::block)
        .field("objectPrice", &Shop::objectPrice)
        .field(row.amountLabelField, &Shop::amountLabel)
        .field("objectName", &Shop::objectName)
        .field("plane", &Shop::plane);
  } else {
    b.summary(std::string("sells a permanent unlock for \"") + row.currencyKey + "\"")
        .field("objectName", &Shop::objectName)
        .field("price", &Shop::price)
        .field("access", &Shop::access)
        .field("block", &Shop::block)
        .field("objectPrice", &Shop::objectPrice)
        .field(row.amountLabelField, &Shop::amountLabel);
  }
  b.operation("OnButtonDown", &Shop::onButtonDown);
  if (row.hasClearProgress) b.operation("DeletedProgress", &Shop::deletedProgress);
}

}  // namespace horde
