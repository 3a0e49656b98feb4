// The background bought in the shop ("Меню и магазин") shows in the shop
// and in the menu alike, as stored under BackgroundAccess.
#include <gtest/gtest.h>

#include <string>

#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

struct BackdropCase {
  const char* name;
  int scene;
  int stored;  // BackgroundAccess; 0: never chosen
  bool light;
};

const BackdropCase kCases[] = {
    {"MenuFirstRunIsDark", 0, 0, false}, {"MenuDark", 0, 1, false}, {"MenuLight", 0, 2, true},
    {"ShopFirstRunIsDark", 3, 0, false}, {"ShopDark", 3, 1, false}, {"ShopLight", 3, 2, true},
};

class Backdrop : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(Backdrop, ShowsTheStoredChoice) {
  const BackdropCase& c = GetParam();
  GameLevel g(c.scene, [&](PrefStore& p) {
    if (c.stored) p.writeInt("BackgroundAccess", c.stored);
  });
  // Only active objects are found by path.
  EXPECT_EQ(g.world().findByPath("Backdrop/Light") != nullptr, c.light);
  EXPECT_EQ(g.world().findByPath("Backdrop/Dark") != nullptr, !c.light);
}

INSTANTIATE_TEST_SUITE_P(Data, Backdrop, ::testing::ValuesIn(kCases), RowName());

// Chosen in the shop, the light background is what the menu shows next.
TEST(BackdropChoice, LightChosenInTheShopReachesTheMenu) {
  GameLevel shop(3, [](PrefStore& p) { p.writeInt("LightBackgroundAccess", 1); });
  ASSERT_TRUE(shop.world().callOperation(shop.object("Backdrop"), "Background", "White", {}));
  shop.frame();
  GameLevel menu(0, [&](PrefStore& p) {
    p.writeInt("BackgroundAccess", shop.prefs().readInt("BackgroundAccess"));
  });
  EXPECT_NE(menu.world().findByPath("Backdrop/Light"), nullptr);
  EXPECT_EQ(menu.world().findByPath("Backdrop/Dark"), nullptr);
}

}  // namespace
}  // namespace horde::test
