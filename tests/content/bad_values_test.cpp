// Values from files and other programs that once crashed or misbehaved: operation arguments out
// of range, very long unknown names, store keys and typed text that are not UTF-8.
#include <gtest/gtest.h>

#include "../engine/engine_fixture.h"
#include "content/scene_reader.h"
#include "content/state_dump.h"
#include "engine/text_format.h"
#include "engine/ui.h"

namespace horde::test {
namespace {

// Puts the argument into the JSON without quotes, so it must be a valid number literal and reaches
// the reader exactly as written. Button comes second in the component list, which the expected
// error path, components/1, depends on.
std::string buttonCalling(const std::string& call, const std::string& arg) {
  return R"({"objects":[{"name":"A","components":[{"class":"Recorder"},{"class":"Button",
      "onPress":[{"target":"A","call":")" +
         call + R"(","arg":)" + arg + "}]}]}]}";
}

struct BadArgument {
  const char* name;
  const char* call;
  const char* arg;
  // A part of the message, not all of it, so the surrounding wording may change.
  const char* phrase;  // in the message
};

class BindingArguments : public ::testing::TestWithParam<BadArgument> {};

TEST_P(BindingArguments, OutOfRangeIsASceneErrorAtTheArgument) {
  resetProcessState();
  // Declared before the world, which uses the store, so that it is destroyed after it.
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, engineTestRegistry());
  try {
    loadSceneText(world, buttonCalling(GetParam().call, GetParam().arg), "level.json");
    FAIL() << "accepted " << GetParam().arg;
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), "level.json");
    EXPECT_EQ(e.path(), "/objects/0 (\"A\")/components/1/onPress/0/arg") << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().phrase), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingArguments,
    ::testing::Values(BadArgument{"IntTooBig", "Recorder.NoteArg", "1e10",
                                  "a whole number from -2147483648 to 2147483647"},
                      BadArgument{"IntTooSmall", "Recorder.NoteArg", "-1e10", "a whole number"},
                      BadArgument{"IntPastMax", "Recorder.NoteArg", "2147483648", "got 2147483648"},
                      BadArgument{"IntNotWhole", "Recorder.NoteArg", "2.5", "got 2.5"},
                      BadArgument{"FloatBeyondFloat", "Recorder.NoteAmount", "1e39",
                                  "a finite float, from -3.4e38 to 3.4e38"},
                      BadArgument{"FloatBelowFloat", "Recorder.NoteAmount", "-3.5e38",
                                  "a finite float"},
                      BadArgument{"ObjectOperationBeyondFloat", "SceneObject.SetActive", "1e39",
                                  "a finite float"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BindingArguments, TheEndsOfTheIntRangeArePassedAsTheyAre) {
  for (const char* arg : {"2147483647", "-2147483648"}) {
    EngineWorld w({buttonCalling("Recorder.NoteArg", arg)});
    // The first frame lets the scene start, and the journal is cleared after it, so that the
    // comparison sees the button press alone.
    w.frames(1);
    journal().clear();
    InputEvent press;
    press.type = InputEvent::Type::Press;
    press.target = "A";
    w.world->input().queue(press);
    w.frames(1);
    // Comparing the digits as text shows that neither end was rounded or shifted by one on the way
    // through.
    EXPECT_EQ(journal(), std::vector<std::string>{std::string("A.note") + arg});
  }
}

// A float operation's argument is not held to the int range.
TEST(BindingArguments, AFloatOperationTakesAnyFiniteFloat) {
  for (const char* arg : {"1e10", "-3e9", "0.25"}) {
    EngineWorld w({buttonCalling("Recorder.NoteAmount", arg)});
    w.frames(1);
    journal().clear();
    InputEvent press;
    press.type = InputEvent::Type::Press;
    press.target = "A";
    w.world->input().queue(press);
    w.frames(1);
    EXPECT_EQ(journal(), std::vector<std::string>{"A.amount" + formatFloat(std::stof(arg))});
  }
}

// Arguments that reach an operation some other way than a checked file are saturated rather
// than cast with undefined behaviour (on x86, 1e10 became INT_MIN damage).
TEST(BindingArguments, AnUncheckedArgumentIsSaturated) {
  // There is no Button here: the operation is called directly, so the reader's range check never
  // sees the number.
  EngineWorld w({R"({"objects":[{"name":"A","components":[{"class":"Recorder"}]}]})"});
  // Values past either end, infinity included, stop at the nearest limit, and NaN becomes 0. A
  // fraction is cut toward zero, so -7.9 gives -7 and not -8.
  const struct {
    double argument;
    const char* note;
  } cases[] = {{1e10, "A.note2147483647"},
               {-1e10, "A.note-2147483648"},
               {std::numeric_limits<double>::infinity(), "A.note2147483647"},
               {std::numeric_limits<double>::quiet_NaN(), "A.note0"},
               {-7.9, "A.note-7"}};
  for (const auto& c : cases) {
    journal().clear();
    w.world->callOperation(w.at("A"), "Recorder", "NoteArg", c.argument);
    EXPECT_EQ(journal(), std::vector<std::string>{c.note}) << c.argument;
  }
}

// In the second check "ax", "xb" and "abc" are each one edit away from "ab". The limit of 3 leaves
// room for two of them, so "abc", the last given, drops out.
TEST(NearestNames, ALongUnknownNameIsComparedByItsBeginning) {
  // Compared in full, the 32768 extra letters would swamp the single missing "e" that separates
  // "Recordr" from "Recorder".
  const std::string pasted = "Recordr" + std::string(32 * 1024, 'x');
  std::vector<std::string> nearest = engineTestRegistry().nearest(pasted, 1);
  EXPECT_EQ(nearest, std::vector<std::string>{"Recorder"});
  // Ties keep the order given.
  EXPECT_EQ(nearestNames("ab", {"ax", "xb", "ab", "abc"}, 3),
            (std::vector<std::string>{"ab", "ax", "xb"}));
}

TEST(StateDump, AStoreKeyThatIsNotUtf8IsWrittenEscaped) {
  EngineWorld w({R"({"objects":[]})"});
  const std::string bad = std::string("coins\xff") + "\\" + "\xc3(" + "\xe2\x82";
  w.prefs->writeInt(bad, 5);
  w.prefs->writeInt("Язык", 1);
  std::string text;
  ASSERT_NO_THROW(text = dumpWorld(*w.world).dump());
  auto dump = nlohmann::json::parse(text);
  ASSERT_EQ(dump["store"].size(), 2u);
  EXPECT_EQ(dump["store"][0]["key"], "coins\\xFF\\\\\\xC3(\\xE2\\x82");
  EXPECT_EQ(dump["store"][0]["keyEscaped"], true);
  EXPECT_EQ(dump["store"][0]["value"], 5);
  EXPECT_EQ(dump["store"][1]["key"], "Язык");
  EXPECT_FALSE(dump["store"][1].contains("keyEscaped"));
}

// What a player types reaches the field as the world's strict UTF-8 takes it: the bytes of a
// malformed character are dropped, the rest kept, and the dump can always be written.
TEST(TypedText, KeepsOnlyWellFormedCharacters) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Зомби 🧟", "Зомби 🧟"},
      {"a\xc0\xafz", "az"},                         // "/" as two bytes
      {"a\xe0\x80\xafz", "az"},                     // "/" as three bytes
      {"a\xf0\x82\x82\xacz", "az"},                 // the euro sign as four bytes
      {"a\xed\xa0\x80\xed\xbf\xbfz", "az"},         // a surrogate pair written as two characters
      {"a\xf4\x90\x80\x80z", "az"},                 // U+110000
      {"a\xf5\x80\x80\x80\xffz", "az"},             // bytes no character starts with
      {"a\xe2\x82", "a"},                           // cut short
      {"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf",  // U+D7FF, U+E000, U+10FFFF
       "\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf"},
      {"tab\tnew\nline\x01", "tab\tnewline"},  // control characters but the tab go
  };
  for (const auto& c : cases) {
    EngineWorld w({R"({"objects":[{"name":"F","components":[{"class":"TextField"}]}]})"});
    for (InputEvent::Type type : {InputEvent::Type::Type, InputEvent::Type::SetText}) {
      InputEvent typed;
      typed.type = type;
      typed.target = "F";
      typed.text = c.typed;
      w.world->input().queue(typed);
      w.frames(1);
      const std::string& text = w.at("F").get<TextField>()->text;
      EXPECT_EQ(text, c.kept) << forTerminal(c.typed);
      EXPECT_EQ(utf8Problem(text), "") << forTerminal(c.typed);
      EXPECT_NO_THROW(dumpWorldText(*w.world)) << forTerminal(c.typed);
    }
  }
}

}  // namespace
}  // namespace horde::test
