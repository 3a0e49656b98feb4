// The compact tree scenes are read into means what nlohmann's document means
// (every field read and every message depends on it), and fails alike.
#include "content/json_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "content/json_token_reader.h"
#include "content/json_tree_builder.h"
#include "content/scene_reader.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

using nlohmann::json;

// One row of a parameterised test: the name becomes the test's suffix and the text is the JSON
// under test.
struct JsonText {
  const char* name;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's raw bytes.
void PrintTo(const JsonText& t, std::ostream* os) { *os << t.name; }

// The last two arguments ask for exceptions on a fault and for comments to be skipped; without the
// latter, the CommentsAnywhere row would throw here.
json document(const char* text) { return json::parse(text, nullptr, true, true); }

// The tree spelt out in its own order of members, as the document's dump
// spells it (which tells whole, unsigned and fractional numbers apart).
std::string spell(const JsonNode& v) {
  // Scalars go through nlohmann's own dump, so 1 and 1.0 stay distinct and strings are escaped the
  // same way on both sides of a comparison.
  if (!v.is_array() && !v.is_object()) return v.toJson().dump();
  std::string s = v.is_array() ? "[" : "{";
  for (const JsonNode& e : v) {
    // A length of 1 means only the opening bracket is there, so the first element gets no comma.
    // For [1,2], "[" takes 1 directly, then "[1" has length 2 and takes a comma before the 2.
    if (s.size() > 1) s += ",";
    // Turning the key into a json string first gives it the same quotes and escapes as dump gives.
    if (v.is_object()) s += json(e.key()).dump() + ":";
    s += spell(e);
  }
  return s + (v.is_array() ? "]" : "}");
}

class SameAsTheDocument : public ::testing::TestWithParam<JsonText> {};

// The tree is made in two ways, straight from the text and by converting a parsed document, and
// both must spell the same. nlohmann::json keeps members sorted by key, so the compact tree has to
// iterate in that order too, not in the order of the text.
TEST_P(SameAsTheDocument, ValuesKindsAndMemberOrder) {
  const char* text = GetParam().text;
  EXPECT_EQ(spell(JsonTree::parse(text)), document(text).dump());
  EXPECT_EQ(spell(JsonTree(document(text))), document(text).dump());
}

// NumberKinds sits on the edges between kinds: 18446744073709551615 is the largest unsigned 64-bit
// value, and one more must become a floating-point number. ManyMembers gives 20 keys out of order,
// so sorting is tried on more than a handful.
INSTANTIATE_TEST_SUITE_P(
    Texts, SameAsTheDocument,
    ::testing::Values(
        JsonText{"MembersInKeyOrder", R"({"objects": [], "name": "L", "gravity": [0, -25]})"},
        JsonText{"ManyMembers",
                 R"({"q":1,"p":2,"o":3,"n":4,"m":5,"l":6,"k":7,"j":8,"i":9,"h":10,"g":11,
                     "f":12,"e":13,"d":14,"c":15,"b":16,"a":17,"r":18,"s":19,"z":20})"},
        JsonText{"NumberKinds",
                 R"([0, -1, 1.0, 1.5, -0.0, 1e300, 9223372036854775807, 18446744073709551615,
                     18446744073709551616, -9223372036854775808, 0.1, 3e-310])"},
        JsonText{
            "TextsAndEscapes",
            R"(["", "Зомби", "a\"b\\c\n", "\u00e9\ud83d\ude00", "a string far longer than sixteen"])"},
        JsonText{"NestedAndEmpty",
                 R"({"a": [[], {}, [[1, [2, {"k": null}]]], {"z": true, "y": false}], "e": {}})"},
        JsonText{"CommentsAnywhere", "// head\n{\"a\": /* in */ 1 // tail\n}\n/* end */"},
        JsonText{"ScalarRoot", "42"}),
    RowName());

// Lookup has two forms with different failures: find returns null for an absent member, whereas
// indexing throws out_of_range for an absent key or an index past the end. Asking a string for a
// number is a logic_error.
TEST(JsonTree, FindsMembersAndElementsAndRefusesWhatIsNotThere) {
  JsonTree t = JsonTree::parse(R"({"name": "B", "list": [1, 2.5, "x"]})");
  ASSERT_TRUE(t.is_object());
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t["name"].get_ref<const std::string&>(), "B");
  // The text gives "name" first, but iteration starts at "list" because members are held in key
  // order.
  EXPECT_EQ(t.begin()->key(), "list");
  const JsonNode& list = t["list"];
  EXPECT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].is_number_integer());
  EXPECT_DOUBLE_EQ(list[1].get<double>(), 2.5);
  EXPECT_EQ(list[1].get<int64_t>(), 2) << "as nlohmann converts";
  EXPECT_EQ(t.find("nope"), nullptr);
  EXPECT_EQ(list.find("name"), nullptr) << "a list has no members";
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_THROW(t["nope"], std::out_of_range);
  EXPECT_THROW(list[2].get<double>(), std::logic_error);
}

// The vector grows without a reserve, so trees already stored are relocated several times before
// they are read. Any node or text still tied to a tree's old place would show up as a wrong name
// or number here.
TEST(JsonTree, MovedTreesKeepTheirNodes) {
  std::vector<JsonTree> trees;
  for (int i = 0; i < 50; ++i)
    trees.push_back(JsonTree::parse(R"({"name": "a name longer than the short ones", "n": )" +
                                    std::to_string(i) + "}"));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(trees[i]["name"].get<std::string>(), "a name longer than the short ones");
    EXPECT_EQ(trees[i]["n"].get<int>(), i);
  }
  // Only the destination is read afterwards; the test expects nothing of the tree that was moved
  // from.
  JsonTree moved = std::move(trees[0]);
  EXPECT_EQ(moved["n"].get<int>(), 0);
}

// Broken texts fail with the message the document reader gives.
class FailsAsTheDocument : public ::testing::TestWithParam<JsonText> {};

// The expected message is not written in the rows but taken from parseJsonFile at run time, so
// both readers must change their wording together.
TEST_P(FailsAsTheDocument, SameMessage) {
  const char* text = GetParam().text;
  std::string expected;
  try {
    // The document reader has to refuse the text first. If it does not, FAIL leaves the test at
    // once, before an empty expectation could be compared.
    parseJsonFile(text, "level.json");
    FAIL() << "the document reader accepted it";
  } catch (const SceneError& e) {
    expected = e.what();
  }
  try {
    parseJsonTree(text, "level.json");
    FAIL() << "accepted: " << text;
  } catch (const SceneError& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FailsAsTheDocument,
    ::testing::Values(JsonText{"TrailingComma", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"},
                      JsonText{"MissingValue", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}"},
                      JsonText{"TextAfterTheEnd", "{} {}"}, JsonText{"Empty", ""},
                      JsonText{"UnendedComment", "{\"a\": 1} /* no end"},
                      JsonText{"NumberBeyondADouble", R"({"position": [1e999, 0]})"},
                      JsonText{"BrokenUtf8", "{\"name\": \"\xff\"}"},
                      JsonText{"UnclosedList", "[1, [2, 3]"},
                      JsonText{"RepeatedKey", R"({"b": 1, "a": 2, "b": 3})"},
                      JsonText{"RepeatedKeyAmongMany",
                               R"({"q":1,"p":2,"o":3,"n":4,"m":5,"l":6,"k":7,"j":8,"i":9,
                                   "h":10,"g":11,"f":12,"e":13,"d":14,"c":15,"b":16,"q":17})"},
                      JsonText{"RepeatedKeySpeltWithAnEscape", R"({"a": 1, "\u0061": 2})"}),
    RowName());

// The fast reader and the reference reader give the same tree, or refuse
// with the same message, file:line:col and path.
using Reader = JsonTree::Reader;

// Folds success and refusal into one string, so a single equality covers the tree, or the message,
// file and path. The prefix cannot be mistaken for a tree, since spelt JSON never begins with
// "refused: ".
std::string outcome(const std::string& text, Reader reader) {
  try {
    return spell(parseJsonTree(text, "level.json", reader));
  } catch (const SceneError& e) {
    return std::string("refused: ") + e.what() + " [" + e.file() + " | " + e.path() + "]";
  }
}

// Calls the fast reader directly, with no reference reader behind it. outcome cannot tell this,
// because a text the fast path gives up on still yields the right tree there.
bool fastReaderTakes(const std::string& text) {
  JsonTree tree;
  JsonTreeBuilder builder(tree);
  return readJsonTokens(text, builder);
}

std::string fileText(const std::filesystem::path& path) {
  // Binary mode keeps carriage returns and other bytes as they are in the file on every platform.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Walks the whole data directory and holds each .json file to two demands: the same outcome from
// both readers, and, if the reference accepts it, a read by the fast path alone. A new data file
// is covered without being listed here.
TEST(JsonReaders, EveryDataFileReadsAlikeAndFast) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HORDE_SOURCE_DATA)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::string text = fileText(entry.path());
    std::string reference = outcome(text, Reader::Reference);
    EXPECT_EQ(outcome(text, Reader::Fast), reference) << entry.path();
    // Only the data's deliberately broken samples may leave the fast path.
    if (reference.rfind("refused: ", 0) != 0) {
      EXPECT_TRUE(fastReaderTakes(text)) << entry.path() << " left to the reference reader";
    }
  }
  // Guards against passing on an empty or wrong directory, where the loop would check nothing.
  EXPECT_GT(files, 40u);
}

// The text is a std::string rather than a pointer because some rows hold a NUL byte.
struct Case {
  const char* name;
  std::string text;
  bool read;         // the reference reader reads it
  // Only consulted when read is true, so the refused rows leave it at its default and claim
  // nothing by it.
  bool fast = true;  // the fast reader takes it itself
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReadsAlike : public ::testing::TestWithParam<Case> {};

TEST_P(ReadsAlike, SameTreeOrSameMessage) {
  const Case& c = GetParam();
  std::string reference = outcome(c.text, Reader::Reference);
  // rfind with position 0 matches only at the start, so a nonzero result means the text was read.
  // This holds the row's own expectation against the reference reader before the two readers are
  // compared.
  EXPECT_EQ(reference.rfind("refused: ", 0) != 0, c.read) << reference;
  EXPECT_EQ(outcome(c.text, Reader::Fast), reference);
  if (c.read) {
    EXPECT_EQ(fastReaderTakes(c.text), c.fast);
  }
}

// A value 600 lists deep: the DeepNesting row expects the right tree, but not from the fast reader
// itself.
const std::string kDeep = std::string(600, '[') + "1" + std::string(600, ']');

// Rows with false as their last value after true are valid texts that the fast reader hands over,
// such as a byte order mark or a number that underflows to zero. The NUL rows pass a length of 7
// because a std::string built from the literal alone would stop at the NUL and test only "[1]" or
// an unclosed string.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsAlike,
    ::testing::Values(
        Case{"Numbers",
             "[0, -0, -1, 7, 1.0, 1E2, 1e+2, -0.0, 2.5e-3, 0.1, 123456789.123456789, "
             "9223372036854775807, 9223372036854775808, -9223372036854775808, "
             "-9223372036854775809, 18446744073709551615, 18446744073709551616, "
             "1e308, 4.9e-324, 2.2250738585072011e-308]",
             true},
        Case{"UnderflowToZero", "[1e-400]", true, false}, Case{"BeyondADouble", "[1e400]", false},
        Case{"LongWholeBeyondADouble", "[" + std::string(400, '9') + "]", false},
        Case{"Escapes", R"(["\"\\\/\b\f\n\r\t", "\u0000x", "\u00e9\ud83d\ude00", "\uFFFF"])", true},
        Case{"LoneLowSurrogate", R"(["\udc00"])", false},
        Case{"LoneHighSurrogate", R"(["\ud800x"])", false},
        Case{"HighSurrogateThenNoLow", R"(["\ud800\u0041"])", false},
        Case{"OverlongUtf8", "[\"\xc0\xaf\"]", false},
        Case{"EncodedSurrogate", "[\"\xed\xa0\x80\"]", false},
        Case{"BeyondUnicode", "[\"\xf4\x90\x80\x80\"]", false},
        Case{"TruncatedUtf8", "[\"\xe2\x82\"]", false},
        Case{"FourByteUtf8", "[\"\xf0\x9f\x98\x80 \xd0\x97\"]", true},
        Case{"BrokenUtf8InAKey", "{\"\xff\": 1}", false},
        Case{"BrokenUtf8InAComment", "[1 /* \xff */, // \xfe\n 2]", true},
        Case{"ControlCharacterInAString", "[\"a\tb\"]", false},
        Case{"BadEscape", R"(["\x"])", false},
        Case{"WindowsLineEnds", "{\r\n  \"a\": 1, // note\r\n  \"b\": [2]\r\n}\r\n", true},
        Case{"CarriageReturnEndsAComment", "[1, // note\r 2]", true, false},
        // The reference reader ends the text at a NUL.
        Case{"NulAfterTheValue", std::string("[1]\0[2]", 7), true, false},
        Case{"NulInAString", std::string("[\"a\0b\"]", 7), false},
        Case{"ByteOrderMark", "\xef\xbb\xbf{\"a\": 1}", true, false},
        Case{"DeepNesting", kDeep, true, false}, Case{"SlashAlone", "[1 / 2]", false},
        Case{"CommentAtTheEnd", "{\"a\": 1} // end", true}, Case{"LeadingZero", "[01]", false},
        Case{"BareFraction", "[1.]", false}, Case{"MinusAlone", "[-]", false},
        Case{"Infinity", "[Infinity]", false}, Case{"ShortLiteral", "{\"a\": tru}", false},
        Case{"SingleQuotes", "{'a': 1}", false},
        Case{"RepeatedKeyBeforeASyntaxError", "{\"a\": {\"k\": 1, \"k\": 2},\n \"b\": [1,]}",
             false},
        Case{"SyntaxErrorBeforeARepeatedKey", "{\"b\": [1,],\n \"a\": {\"k\": 1, \"k\": 2}}",
             false},
        Case{"RepeatedKeyAfterBrokenUtf8", "{\"a\": \"\xff\", \"a\": 2}", false}),
    RowName());

// A key given twice is refused, naming the file, the line and the path of the
// second one (once it was silently the last that won).
TEST(JsonReaders, ARepeatedKeyNamesFileLineAndPath) {
  // The text is full of decoys: "name" and "tag" occur inside comments, and a nested object has a
  // "tag" of its own. Only the "tag" on the sixth line repeats a key of the same object.
  const std::string text =
      "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\", // comment, \"name\"\n"
      "     \"tag\": \"x\", /* \"tag\" */ \"list\": [1, {\"tag\": 1}],\n     \"tag\": \"y\"}\n  "
      "]\n}";
  // Both entry points, the document reader and the compact tree, must report the same place.
  for (bool tree : {false, true}) {
    try {
      if (tree)
        parseJsonTree(text, "level.json");
      else
        parseJsonFile(text, "level.json");
      FAIL() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.file(), "level.json:6");
      // Indexes count from zero, so 1 is object B, and the path ends in the repeated key itself.
      EXPECT_EQ(e.path(), "/objects/1/tag");
      EXPECT_NE(std::string(e.what()).find("\"tag\" is given twice"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace horde::test
