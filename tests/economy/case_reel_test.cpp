// The shop's loot-case reel as the player sees it: cards as wide as the
// boxes the marker's ray meets, with gaps between them that tick; the card
// the marker crosses when the reel stops is the drop shown, its picture the
// tier's reward; and a way back to the shop stays open after the spin.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/ui.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

constexpr int kShop = 3;

// The reward each drop kind pays, as its card shows it.
const std::map<std::string, std::string> kPictureOf = {
    {"Black", "coins_10"}, {"Blue", "coins_30"},    {"Purple", "coins_80"},
    {"Red", "coins_190"},  {"Yellow", "coins_500"}, {"Knife", "knife_token"},
};

struct Spin {
  explicit Spin(uint64_t seed)
      : g(
            kShop, [](PrefStore& p) { p.writeInt("diamonds", 100); }, seed) {
    for (const char* path :
         {"ShopUI/Tabs/Cases", "ShopUI/Pages/Cases/Case/Buy", "CasePanel/Spin"}) {
      g.press(path);
      g.frames(2);
    }
    // A run lasts at most 20 / 3 s; the drop is shown in the frame it stops.
    for (int f = 0; f < 60 * 8 && !shown("CasePanel/Drop"); ++f) g.frame();
    g.frames(2);
  }
  bool shown(const std::string& path) { return g.world().findByPath(path) != nullptr; }
  std::vector<SceneObject*> cards() { return g.object("CasePanel/Reel").children(); }
  int ticks() {
    int n = 0;
    for (const auto& s : g.world().log().sounds) n += s.clip == "tick";
    return n;
  }
  // The card the marker's line (world x = 0) crosses, or nullptr in a gap.
  SceneObject* underMarker() {
    for (SceneObject* c : cards()) {
      float half = c->get<BoxCollider>()->size.x / 2;
      if (std::fabs(c->position().x) <= half) return c;
    }
    return nullptr;
  }

  GameLevel g;
};

TEST(ShopCaseReel, CardsAreTheBoxesTheMarkerMeetsWithGapsBetween) {
  Spin s(1);
  std::vector<SceneObject*> cards = s.cards();
  ASSERT_EQ(cards.size(), 40u);
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(cards[i]->name());
    const BoxCollider* box = cards[i]->get<BoxCollider>();
    const SceneObject* back = cards[i]->child("Card");
    ASSERT_TRUE(box && back);
    // What the player sees of the item is exactly what the ray meets.
    EXPECT_EQ(back->get<SpriteRenderer>()->size.x, box->size.x);
    EXPECT_EQ(cards[i]->get<Image>()->picture.name, kPictureOf.at(cards[i]->tag()));
    if (i > 0) {
      float gap = cards[i]->position().x - cards[i - 1]->position().x - box->size.x;
      EXPECT_GT(gap, 0.05f) << "cards overlap: the marker never crosses a gap";
    }
  }
}

TEST(ShopCaseReel, TicksAtTheGapsShowsTheCardUnderTheMarkerAndSeldomStopsInAGap) {
  constexpr int kSpins = 300;
  int gapStops = 0;
  for (int seed = 1; seed <= kSpins; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Spin s(static_cast<uint64_t>(seed));
    // From 20 units a second to a stop the reel passes some twenty gaps;
    // at speed a frame may step over the thin one, but every gap passed
    // below 6 units a second ticks.
    EXPECT_GE(s.ticks(), 4);
    EXPECT_TRUE(s.shown("CasePanel/Back")) << "no way out after the spin";
    SceneObject* winner = s.underMarker();
    if (!winner) {
      // Stopped in a gap: no drop, and Back leads to the shop again.
      ++gapStops;
      EXPECT_FALSE(s.shown("CasePanel/Drop"));
      s.g.press("CasePanel/Back");
      s.g.frames(2);
      EXPECT_TRUE(s.shown("ShopUI"));
      continue;
    }
    ASSERT_TRUE(s.shown("CasePanel/Drop"));
    const std::string tag = winner->tag();
    EXPECT_TRUE(s.shown("CasePanel/Drop/" + tag)) << tag;
    EXPECT_EQ(s.g.object("CasePanel/Drop/Picture").get<Image>()->picture.name, kPictureOf.at(tag));
  }
  // About 2.8 % of spins over many seeds; 1.8-unit cards 2 apart lost 7.7 %.
  EXPECT_GE(gapStops, 1);
  EXPECT_LT(gapStops, kSpins * 4 / 100);
}

// Opening the case (CaseBuy, price 10) and spinning it (Bonus.Price, -10) both
// take diamonds, but CaseBuy's deduction is written over: hiding the shop
// disables the case page's diamond display, which stores the total it held.
// So a spin costs the 10 its button names, once, and opening the case and
// going back without a spin costs nothing.
TEST(ShopCaseReel, ASpinCostsTheTenDiamondsItsButtonNamesOnce) {
  GameLevel g(kShop, [](PrefStore& p) { p.writeInt("diamonds", 100); });
  auto open = [&] {
    for (const char* path : {"ShopUI/Tabs/Cases", "ShopUI/Pages/Cases/Case/Buy"}) {
      g.press(path);
      g.frames(2);
    }
  };
  auto label = [&](const std::string& path) { return g.object(path).get<Label>()->text; };
  open();
  ASSERT_TRUE(g.world().findByPath("CasePanel/Spin"));
  EXPECT_EQ(label("CasePanel/Diamonds"), "100") << "opening the case is free";
  EXPECT_EQ(label("CasePanel/Spin"), "Крутить: 10 алмазов") << "the one price shown";
  g.press("CasePanel/Back");
  g.frames(2);
  EXPECT_EQ(g.prefs().readInt("diamonds"), 100) << "back without a spin: nothing paid";

  open();
  g.press("CasePanel/Spin");
  g.frames(2);
  EXPECT_EQ(label("CasePanel/Diamonds"), "90");
  for (int f = 0; f < 60 * 8 && !g.world().findByPath("CasePanel/Drop"); ++f) g.frame();
  g.frames(2);
  SceneObject* take = nullptr;
  for (const char* kind : {"Black", "Blue", "Purple", "Red", "Yellow", "Knife"})
    if (SceneObject* t = g.world().findByPath(std::string("CasePanel/Drop/") + kind + "/Take"))
      take = t;
  ASSERT_TRUE(take) << "the seed's spin stops on a card";
  g.press(take->path());
  g.frames(2);
  EXPECT_TRUE(g.world().findByPath("ShopUI"));
  EXPECT_EQ(g.prefs().readInt("diamonds"), 90) << "one spin, ten diamonds";
}

}  // namespace
}  // namespace horde::test
