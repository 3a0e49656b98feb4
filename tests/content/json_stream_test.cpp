// The dump's text is written as it goes; it must be what nlohmann's dump
// gives for the same tree, byte for byte, at every indent.
#include "content/json_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace horde::test {
namespace {

using ojson = nlohmann::ordered_json;

// Each tree is streamed into a fresh string and compared with ordered_json's own dump at the same
// indent. An indent of -1 gives one line without whitespace, while 0 still breaks lines but adds
// no spaces, so the two need separate runs.
TEST(JsonStream, WritesWhatDumpWritesForTheSameTree) {
  const ojson cases[] = {
      ojson::object(),
      ojson::array(),
      ojson::parse(R"({"a":{},"b":[],"c":[{}],"d":[[],[1]],"e":{"f":{"g":null}}})"),
      ojson::parse(R"([1,-2,18446744073709551615,-9223372036854775808,0.1,1e-40,3.4e38,1.0,-0.0])"),
      ojson::parse(R"({"zebra":1,"apple":2,"ключ":"значение"})"),  // key order kept
      ojson::parse(R"(["quote \" backslash \\ tab \t newline \n bell \u0007 del \u007f"])"),
      ojson::parse(R"({"t":true,"f":false,"n":null,"s":"","nested":[[[["deep"]]]]})"),
      ojson(0.30000001192092896),
      ojson("alone"),
  };
  for (int indent : {-1, 0, 1, 2, 4}) {
    for (const ojson& tree : cases) {
      std::string text;
      JsonStream out(text, indent);
      out.value(tree);
      EXPECT_EQ(text, tree.dump(indent)) << "indent " << indent;
    }
  }
}

// No tree exists on the writing side here, so commas, line breaks and closing indents must follow
// from the order of the calls alone. The empty object inside the list checks that nothing is put
// between its braces.
TEST(JsonStream, BuildsObjectsFieldByFieldAsTheTreeWouldDump) {
  for (int indent : {-1, 2}) {
    std::string text;
    JsonStream out(text, indent);
    out.beginObject();
    out.field("frame", uint64_t{7});
    out.field("time", 0.5);
    out.key("list");
    out.beginArray();
    out.value(int64_t{-3});
    out.beginObject();
    out.endObject();
    out.value(std::string("x"));
    out.endArray();
    out.key("none");
    out.null();
    out.field("quit", false);
    out.endObject();
    // The ordered type keeps these members in the order of the calls above; a sorted one would put
    // "list" first.
    ojson tree = {{"frame", 7u},
                  {"time", 0.5},
                  {"list", {-3, ojson::object(), "x"}},
                  {"none", nullptr},
                  {"quit", false}};
    EXPECT_EQ(text, tree.dump(indent));
  }
}

TEST(JsonStream, RefusesTextThatIsNotUtf8AsDumpDoes) {
  std::string text;
  JsonStream out(text, 2);
  // The byte 0xff occurs nowhere in valid UTF-8.
  EXPECT_THROW(out.value(std::string("bad \xff byte")), ojson::type_error);
  EXPECT_THROW(ojson(std::string("bad \xff byte")).dump(2), ojson::type_error);
}

}  // namespace
}  // namespace horde::test
