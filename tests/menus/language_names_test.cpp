// The menu's language buttons: each names its language in that language,
// whichever language is in use, so a player who reads none of the others
// still finds the way to their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

struct InUse {
  const char* name;
  int language;      // stored before the menu starts
  const char* play;  // the play button's caption in it
};

const InUse kLanguages[] = {
    {"Russian", 0, "Играть"}, {"English", 1, "Play"}, {"Ukrainian", 2, "Грати"}};

class LanguageNames : public ::testing::TestWithParam<InUse> {};

TEST_P(LanguageNames, EachButtonShowsItsLanguagesOwnName) {
  GameLevel g(0, [](PrefStore& p) { p.writeInt("language", GetParam().language); });
  EXPECT_EQ(g.object("Main/Play").get<Label>()->text, GetParam().play);
  EXPECT_EQ(g.object("Languages/Russian").get<Label>()->text, "Русский");
  EXPECT_EQ(g.object("Languages/English").get<Label>()->text, "English");
  EXPECT_EQ(g.object("Languages/Ukrainian").get<Label>()->text, "Українська");
}

INSTANTIATE_TEST_SUITE_P(Menu, LanguageNames, ::testing::ValuesIn(kLanguages), RowName());

}  // namespace
}  // namespace horde::test
