// The shops: one implementation, one row per currency. Shop, ShopAWP,
// ShopEggs and ShopKerambit sell a permanent unlock (access value 1 under
// objectName + "Access"); CaseBuy takes diamonds to open the case panel
// and records nothing, so it can be paid again. A shop reads and writes
// the stored currency itself; only Shop raises an event (purchases).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

struct ShopRow {
  const char* className;
  const char* currencyKey;
  const char* amountLabelField = "CoinCount";  // or "AWPCount"
  // Unlock shops write the access key and hide the cover through the
  // refresh; the case shop instead hides cover and price and shows `plane`.
  bool opensPanel = false;
  bool countsPurchase = false;    // raises Shop.updateBuyCounter with 1
  bool hasClearProgress = false;  // offers DeletedProgress
};

class Shop : public Behaviour, public ShopEvents {
 public:
  explicit Shop(const ShopRow& row) : row_(row) {}

  std::string objectName;
  int32_t price = 0;
  int32_t access = 0;
  ObjectRef block;
  ComponentRef<Label> objectPrice;
  ComponentRef<Label> amountLabel;  // CoinCount / AWPCount
  ObjectRef plane;                  // CaseBuy only

  void onCreate() override;
  void onButtonDown();
  // Clears every stored key and nothing else.
  void deletedProgress();

  const ShopRow& row() const { return row_; }
  static std::span<const ShopRow> rows();
  static void describe(ClassBuilder<Shop>& b, const ShopRow& row);

 private:
  void accessUpdate();
  const ShopRow& row_;
};

}  // namespace horde
