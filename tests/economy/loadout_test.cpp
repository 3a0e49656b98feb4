// The loadout: stored choices creating their template in a level, the
// background choice and the picture swap.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// A menu with the selectors and a level that creates the choices.
const char* const kMenu = R"({"objects": [
  {"name": "PickKnight", "components": [{"class": "Vibor", "objectName": "character", "id": 2}]},
  {"name": "PickOther", "components": [{"class": "Vibor", "objectName": "hero", "id": 1}]},
  {"name": "PickPlate", "components": [{"class": "ViborArmor", "objectNamee": "Armor", "idi": 1}]}]})";

// A stored id is the zero-based place in these lists, so 2 picks Knight and 1 picks Plate;
// reordering a list changes what the tests below expect.
const char* const kLevel = R"({
  "templates": [{"name": "Rookie"}, {"name": "Scout"}, {"name": "Knight"},
                {"name": "Leather"}, {"name": "Plate"}],
  "objects": [
    {"name": "Characters", "components": [{"class": "PlayerChange",
      "character": ["#Rookie", "#Scout", "#Knight"], "position": [3, 1, 0]}]},
    {"name": "Armours", "components": [{"class": "ArmorChange",
      "Armor": ["#Leather", "#Plate"], "position": [-2, 0, 0]}]}]})";

// Counts objects under all five template names, so a total of 2 beside one expected character and
// one expected armour shows that no other entry was created as well. The templates themselves do
// not add to it.
int created(TestWorld& t) {
  int n = 0;
  for (const char* name : {"Rookie", "Scout", "Knight", "Leather", "Plate"}) n += t.count(name);
  return n;
}

TEST(Loadout, NoStoredChoiceCreatesTheFirstEntries) {
  TestWorld t({kLevel});
  t.start();
  EXPECT_EQ(t.count("Rookie"), 1);
  EXPECT_EQ(t.count("Leather"), 1);
  EXPECT_EQ(created(t), 2);
  EXPECT_EQ(t.object("Rookie").position(), (Vec3{3, 1, 0}));
  // The new object is a root, not a child of the Characters object that holds the selector.
  EXPECT_EQ(t.object("Rookie").parent(), nullptr);
  EXPECT_EQ(t.object("Leather").position(), (Vec3{-2, 0, 0}));
}

TEST(Loadout, ChoicesMadeInTheMenuShowInTheNextLevel) {
  TestWorld t({kMenu, kLevel});
  t.start();
  t.callNow("PickKnight", "Vibor.SaveInt");
  t.callNow("PickOther", "Vibor.SaveInt");
  t.callNow("PickPlate", "ViborArmor.SaveIntArmor");
  EXPECT_EQ(t.prefs().readInt("character"), 2);
  EXPECT_EQ(t.prefs().readInt("hero"), 1);  // a key no level reads
  EXPECT_EQ(t.prefs().readInt("Armor"), 1);
  t.world().scenes().loadIndex(1);
  t.frame();
  EXPECT_EQ(t.count("Knight"), 1);
  EXPECT_EQ(t.count("Plate"), 1);
  EXPECT_EQ(created(t), 2);
}

// 3 is the first index past the three characters and also lies past the two armours; 2 would not
// do, since it still names Knight. -1 covers the other end.
TEST(Loadout, IndexOutsideTheListCreatesNothing) {
  for (int index : {3, -1, 1000}) {
    SCOPED_TRACE(index);
    TestWorld t({kLevel});
    t.prefs().writeInt("character", index);
    t.prefs().writeInt("Armor", index);
    t.start();
    t.frame();
    EXPECT_EQ(created(t), 0);
  }
}

const char* const kBackground = R"({"objects": [
  {"name": "Dark"}, {"name": "Light"},
  {"name": "Choice", "components": [
    {"class": "Background", "block": "Dark", "white": "Light", "objectName": "Fon"}]}]})";

TEST(Loadout, FreshBackgroundLeavesBothAsPlaced) {
  TestWorld t({kBackground});
  t.start();
  EXPECT_NE(t.find("Dark"), nullptr);
  EXPECT_NE(t.find("Light"), nullptr);
}

TEST(Loadout, BlackThenWhiteShowsOnlyWhite) {
  TestWorld t({kBackground});
  t.start();
  t.callNow("Choice", "Background.Black");
  // The key is the objectName "Fon" followed by "Access"; 1 stands for black and 2 for white.
  EXPECT_EQ(t.prefs().readInt("FonAccess"), 1);
  EXPECT_NE(t.find("Dark"), nullptr);
  EXPECT_EQ(t.find("Light"), nullptr);
  t.callNow("Choice", "Background.White");
  EXPECT_EQ(t.prefs().readInt("FonAccess"), 2);
  EXPECT_EQ(t.find("Dark"), nullptr);
  // Light is found again, so the black choice had hidden it and not destroyed it.
  EXPECT_NE(t.find("Light"), nullptr);
  // The stored choice shows again when the scene is loaded.
  t.world().scenes().loadIndex(0);
  t.frame();
  // The reload places both objects anew, so Dark is missing here because the stored 2 was applied
  // again.
  EXPECT_EQ(t.find("Dark"), nullptr);
  EXPECT_NE(t.find("Light"), nullptr);
}

// The sprite field goes to the SpriteRenderer of the object named in Sprite, and sprite1 to the
// Image of the one named in img. Both start as "old", so a picture left alone would fail.
TEST(Loadout, ChangeSpriteSetsBothPictures) {
  TestWorld t({R"({"objects": [
    {"name": "Hero", "components": [{"class": "SpriteRenderer", "picture": "old"}]},
    {"name": "Icon", "components": [{"class": "Image", "picture": "old"}]},
    {"name": "Swap", "components": [{"class": "ChangeImage", "Sprite": "Hero", "img": "Icon",
      "sprite": "heroNew", "sprite1": "iconNew"}]}]})"});
  t.start();
  t.callNow("Swap", "ChangeImage.ChangeSprite");
  EXPECT_EQ(t.get<SpriteRenderer>("Hero").picture.name, "heroNew");
  EXPECT_EQ(t.get<Image>("Icon").picture.name, "iconNew");
}

}  // namespace
}  // namespace horde::test
