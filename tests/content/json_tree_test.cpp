// The compact tree scenes are read into means what nlohmann's document means
// (every field read and every message depends on it), and fails alike.
#include "content/json_tree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/scene_reader.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

using nlohmann::json;

struct JsonText {
  const char* name;
  const char* text;
};

void PrintTo(const JsonText& t, std::ostream* os) { *os << t.name; }

json document(const char* text) { return json::parse(text, nullptr, true, true); }

// The tree spelt out in its own order of members, as the document's dump
// spells it (which tells whole, unsigned and fractional numbers apart).
std::string spell(const JsonNode& v) {
  if (!v.is_array() && !v.is_object()) return v.toJson().dump();
  std::string s = v.is_array() ? "[" : "{";
  for (const JsonNode& e : v) {
    if (s.size() > 1) s += ",";
    if (v.is_object()) s += json(e.key()).dump() + ":";
    s += spell(e);
  }
  return s + (v.is_array() ? "]" : "}");
}

class SameAsTheDocument : public ::testing::TestWithParam<JsonText> {};

TEST_P(SameAsTheDocument, ValuesKindsAndMemberOrder) {
  const char* text = GetParam().text;
  EXPECT_EQ(spell(JsonTree::parse(text)), document(text).dump());
  EXPECT_EQ(spell(JsonTree(document(text))), document(text).dump());
}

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

TEST(JsonTree, FindsMembersAndElementsAndRefusesWhatIsNotThere) {
  JsonTree t = JsonTree::parse(R"({"name": "B", "list": [1, 2.5, "x"]})");
  ASSERT_TRUE(t.is_object());
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t["name"].get_ref<const std::string&>(), "B");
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

TEST(JsonTree, MovedTreesKeepTheirNodes) {
  std::vector<JsonTree> trees;
  for (int i = 0; i < 50; ++i)
    trees.push_back(JsonTree::parse(R"({"name": "a name longer than the short ones", "n": )" +
                                    std::to_string(i) + "}"));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(trees[i]["name"].get<std::string>(), "a name longer than the short ones");
    EXPECT_EQ(trees[i]["n"].get<int>(), i);
  }
  JsonTree moved = std::move(trees[0]);
  EXPECT_EQ(moved["n"].get<int>(), 0);
}

// Broken texts fail with the message the document reader gives.
class FailsAsTheDocument : public ::testing::TestWithParam<JsonText> {};

TEST_P(FailsAsTheDocument, SameMessage) {
  const char* text = GetParam().text;
  std::string expected;
  try {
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

// A key given twice is refused, naming the file, the line and the path of the
// second one (once it was silently the last that won).
TEST(JsonReaders, ARepeatedKeyNamesFileLineAndPath) {
  const std::string text =
      "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\", // comment, \"name\"\n"
      "     \"tag\": \"x\", /* \"tag\" */ \"list\": [1, {\"tag\": 1}],\n     \"tag\": \"y\"}\n  "
      "]\n}";
  for (bool tree : {false, true}) {
    try {
      if (tree)
        parseJsonTree(text, "level.json");
      else
        parseJsonFile(text, "level.json");
      FAIL() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.file(), "level.json:6");
      EXPECT_EQ(e.path(), "/objects/1/tag");
      EXPECT_NE(std::string(e.what()).find("\"tag\" is given twice"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace horde::test
