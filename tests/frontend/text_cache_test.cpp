// Text textures are re-made only when what they show changes.
#include "frontend/text_cache.h"

#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

struct FakeTexture {
  std::string text;
  int serial = 0;
};

class Cache : public ::testing::Test {
 protected:
  Cache()
      : t({R"({"objects":[
          {"name":"Coins","components":[{"class":"Label","text":"0"}]},
          {"name":"Title","components":[{"class":"Label","text":"Орда"}]}]})"}) {
    t.start();
  }
  FakeTexture& get(const char* name, TextStyle style = {}) {
    Label& l = t.get<Label>(name);
    return cache.get(l, l.revision(), l.text, style);
  }

  TestWorld t;
  int made = 0, freed = 0;
  TextCache<FakeTexture> cache{[this](const std::string& text, const TextStyle&) {
                                 return FakeTexture{text, ++made};
                               },
                               [this](FakeTexture&) { ++freed; }};
};

TEST_F(Cache, RemakesOnlyWhenTheShownTextOrStyleChanges) {
  EXPECT_EQ(get("Coins").text, "0");
  get("Coins");
  get("Coins");
  EXPECT_EQ(made, 1);
  t.get<Label>("Coins").setText("0");  // the same text: no new revision
  get("Coins");
  EXPECT_EQ(made, 1);
  t.get<Label>("Coins").setText("3");
  EXPECT_EQ(get("Coins").text, "3");
  get("Coins");
  EXPECT_EQ(made, 2);
  EXPECT_EQ(freed, 1);  // the old texture went
  TextStyle bigger;
  bigger.size = 48;
  get("Coins", bigger);
  EXPECT_EQ(made, 3);
  TextStyle red = bigger;
  red.color = {255, 0, 0, 255};
  get("Coins", red);
  get("Coins", red);
  EXPECT_EQ(made, 4);
  // Text written straight into the field, without a new revision, still shows.
  t.get<Label>("Coins").text = "9";
  EXPECT_EQ(get("Coins", red).text, "9");
  EXPECT_EQ(made, 5);
}

TEST_F(Cache, EachLabelHasItsOwnTextureAndUnusedOnesAreFreed) {
  get("Coins");
  get("Title");
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(made, 2);
  cache.sweep();  // both used this frame
  EXPECT_EQ(freed, 0);
  get("Title");
  t.world().destroy(t.object("Coins"));
  t.frame();
  cache.sweep();  // Coins was not drawn: its texture goes
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(get("Title").serial, 2);  // kept, not re-made
  cache.clear();
  EXPECT_EQ(freed, 2);
}

}  // namespace
}  // namespace horde::frontend
