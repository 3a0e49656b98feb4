// Labels in the stored language, and the language buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/settings/localization.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Both arguments are spliced into the JSON unchanged, so `translations` must itself be a JSON
// array. The label starts as "designer", so reading that back means no translation was applied.
std::string labelScene(int language, const std::string& translations) {
  return R"({"objects":[{"name":"Title","components":[{"class":"Label","text":"designer"},
      {"class":"Localization","language":)" +
         std::to_string(language) + R"(,"translations":)" + translations + "}]}]}";
}

// A stored language wins even when it has no entry: with -1 stored and own language 0, the label
// stays "designer" instead of falling back to "Играть".
TEST(Localization, ShowsTheStoredLanguageOrItsOwnAndKeepsTheTextWithoutAnEntry) {
  struct Case {
    std::optional<int> stored;
    int own;
    const char* translations;
    const char* shown;
  };
  const char* three = R"(["Играть","Play","Грати"])";
  const char* two = R"(["Играть","Play"])";
  const Case cases[] = {
      {std::nullopt, 0, three, "Играть"},
      {std::nullopt, 2, three, "Грати"},
      {1, 0, three, "Play"},
      {2, 0, three, "Грати"},
      {2, 0, two, "designer"},
      {0, 2, two, "Играть"},
      {-1, 0, three, "designer"},
      {std::nullopt, 5, three, "designer"},
      {1, 0, "[]", "designer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.translations) + " stored " +
                 (c.stored ? std::to_string(*c.stored) : "none") + " own " + std::to_string(c.own));
    TestWorld t({labelScene(c.own, c.translations)});
    // Written only when the case has a value, since an absent key differs from a stored 0: {0, 2,
    // two} shows "Играть", while own language 2 would find no entry.
    if (c.stored) t.prefs().writeInt("language", *c.stored);
    t.start();
    t.frame();
    EXPECT_EQ(t.label("Title"), c.shown);
    // The component takes over the stored number even if the list has no text for it, such as 2
    // with two entries.
    int inUse = c.stored ? *c.stored : c.own;
    EXPECT_EQ(t.as<Localization>("Title", "Localization").language, inUse);
  }
}

TEST(Localization, ALabelDoesNotFollowALaterChange) {
  TestWorld t({labelScene(0, R"(["Играть","Play","Грати"])")});
  t.start();
  t.frame();
  t.prefs().writeInt("language", 1);
  t.frames(3);
  EXPECT_EQ(t.label("Title"), "Играть");
}

// Entries 0 and 2 of the title are the same word, so only the Play label tells those two languages
// apart.
const char* kMenu = R"({"name":"Menu","objects":[
  {"name":"Title","components":[{"class":"Label","text":"Орда"},
      {"class":"Localization","translations":["Орда","Horde","Орда"]}]},
  {"name":"Play","components":[{"class":"Label","text":"Играть"},
      {"class":"Localization","translations":["Играть","Play","Грати"]}]},
  {"name":"Languages","components":[{"class":"LocalizationButton"}]}]})";
// The button's own 2 differs from the stored 1, so reading 1 after a frame shows that the store
// replaced it.
const char* kLevel = R"({"name":"Level","objects":[
  {"name":"Languages","components":[{"class":"LocalizationButton","language":2}]}]})";

TEST(LocalizationButton, EachButtonStoresItsLanguageAndReloadsTheMenu) {
  struct Case {
    const char* operation;
    int stored;
    const char* play;
  };
  for (Case c :
       {Case{"English", 1, "Play"}, Case{"Uckraine", 2, "Грати"}, Case{"Russian", 0, "Играть"}}) {
    SCOPED_TRACE(c.operation);
    TestWorld t({kMenu, kLevel});
    // 1 is also what "English" stores, so that case proves the scene change and the labels, while
    // the other two prove the write as well.
    t.prefs().writeInt("language", 1);
    t.start(1);
    t.frame();
    EXPECT_EQ(t.as<LocalizationButton>("Languages", "LocalizationButton").language, 1)
        << "read before the first frame";
    t.call("Languages", std::string("LocalizationButton.") + c.operation);
    t.frame();
    EXPECT_EQ(t.prefs().readInt("language"), c.stored);
    EXPECT_EQ(t.world().scenes().activeName(), "Menu");
    t.frame();
    EXPECT_EQ(t.label("Play"), c.play);
    EXPECT_EQ(t.label("Title"), c.stored == 1 ? "Horde" : "Орда");
  }
}

}  // namespace
}  // namespace horde::test
