// Typing into a text field: whole characters only, backspace by code point,
// the field's own limit, Enter submits, and the platform's text input runs
// only while a field has focus.
#include "frontend/text_editing.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace horde::frontend {
namespace {

using test::TestWorld;

// Checks typing in two layers. Utf8Assembler is fed raw byte chunks on its own, then TextEditing
// is driven against a test world with real TextField components. The events TextEditing sends are
// both recorded and queued as the world's input, so the tests run a frame before they read the
// field's text. Its on and off calls for the platform's text input are recorded in order.
TEST(Utf8Assembler, HandsOutOnlyWholeCharacters) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::vector<std::string> out;
  } cases[] = {
      {"ascii passes at once", {"ab", "c"}, {"ab", "c"}},
      {"a Cyrillic letter split in two", {"\xD0", "\x9F", "ри"}, {"", "П", "ри"}},
      {"a three-byte sign split after one byte", {"a\xE2", "\x82\xAC!"}, {"a", "€!"}},
      {"an emoji split in every byte", {"\xF0", "\x9F", "\x99", "\x82"}, {"", "", "", "🙂"}},
      {"stray continuation bytes are not held back", {"\x80\x80"}, {"\x80\x80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8Assembler a;
    std::vector<std::string> got;
    // One output per chunk, empty while bytes are held: "a" with E2 gives "a", then 82 AC with "!"
    // completes the sign and gives "€!".
    for (const std::string& chunk : c.chunks) got.push_back(a.feed(chunk));
    EXPECT_EQ(got, c.out);
    EXPECT_FALSE(a.pending());
  }
}

// The world under test and the two logs the callbacks write to. TextEditing is declared last, so
// the members its callbacks use are built before it and destroyed after it.
class Typing : public ::testing::Test {
 protected:
  Typing()
      : t({R"({"objects":[
          {"name":"Code","components":[{"class":"TextField","characterLimit":5,"size":[300,50]}]},
          {"name":"Other","components":[{"class":"TextField","size":[300,50],"offset":[0,-100]}]}]})"}) {
    t.start();
  }
  TextField& field(const char* name = "Code") { return t.get<TextField>(name); }
  void focus(const char* name = "Code") { text.focus(t.world(), t.object(name), {}); }
  void type(const std::string& s) { text.text(t.world(), s); }
  bool key(const std::string& k) { return text.key(t.world(), k); }

  TestWorld t;
  std::vector<InputEvent> events;
  std::vector<bool> textInput;
  // The event is logged before it is queued, so a test can inspect it without running a frame.
  TextEditing text{[this](InputEvent e) { events.push_back(e), t.world().input().queue(e); },
                   [this](bool on, const LogicalRect&) { textInput.push_back(on); }};
};

TEST_F(Typing, TextSplitOverEventsArrivesWhole) {
  focus();
  type("\xD0");  // the first half of "П"
  t.frame();
  EXPECT_EQ(field().text, "");
  // 9F completes "П", and D1 opens "р", which the 80 in the next call finishes: one event can both
  // end a character and begin another.
  type("\x9F\xD1");
  type("\x80и");
  t.frame();
  EXPECT_EQ(field().text, "При");
}

TEST_F(Typing, BackspaceRemovesOneCodePointAndTheLimitCountsCodePoints) {
  focus();
  type("Їжак🙂ЖЖ");  // seven characters into a field of five
  t.frame();
  EXPECT_EQ(field().text, "Їжак🙂");
  // Five code points, though the text takes 12 bytes: four letters of two bytes and an emoji of
  // four.
  EXPECT_EQ(field().length(), 5u);
  key("Backspace");
  t.frame();
  EXPECT_EQ(field().text, "Їжак");
  key("Backspace");
  // Both presses fall within one frame and each must count: "Їжак" becomes "Їж".
  key("Backspace");
  t.frame();
  EXPECT_EQ(field().text, "Їж");
  type("ё");
  t.frame();
  EXPECT_EQ(field().text, "Їжё");
  // Half a character pending: backspace drops it, not the letter before.
  type("\xD0");
  key("Backspace");
  type("a");
  t.frame();
  EXPECT_EQ(field().text, "Їжёa");
}

TEST_F(Typing, NothingArrivesWithoutFocus) {
  type("abc");
  // False tells the caller that the key was not taken.
  EXPECT_FALSE(key("Backspace"));
  EXPECT_FALSE(key("Return"));
  t.frame();
  EXPECT_EQ(field().text, "");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(textInput.empty());
}

TEST_F(Typing, EnterSubmitsAndEndsTypingEscapeJustEnds) {
  focus();
  type("42");
  EXPECT_TRUE(key("Return"));
  EXPECT_FALSE(text.active());
  EXPECT_FALSE(field().focused);
  // Stops the test here if nothing was sent, since back() on an empty vector is undefined.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, InputEvent::Type::Submit);
  EXPECT_EQ(events.back().target, "Code");
  focus();
  EXPECT_TRUE(key("Space"));  // the field takes every key while it has focus
  EXPECT_TRUE(key("Escape"));
  EXPECT_FALSE(text.active());
  EXPECT_EQ(events.back().type, InputEvent::Type::Submit);  // Escape submitted nothing
  // Two rounds of focus, each switched on once and off once, whether Return or Escape ended it.
  EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Typing, FocusMovesBetweenFieldsAndLeavesAHiddenOne) {
  focus();
  focus("Other");
  EXPECT_FALSE(field().focused);
  EXPECT_TRUE(field("Other").focused);
  type("x");
  t.frame();
  EXPECT_EQ(field("Other").text, "x");
  EXPECT_EQ(field().text, "");
  t.object("Other").setActive(false);
  // The field is hidden without a frame being run; this call is what notices it and ends the
  // typing.
  text.validate(t.world());
  EXPECT_FALSE(text.active());
  // Moving the focus switches text input off for the first field before it goes on for the second;
  // the last false comes from hiding.
  EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace horde::frontend
