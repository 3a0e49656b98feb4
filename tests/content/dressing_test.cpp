// The dressing file's mistakes are named with the file and the place in it.
#include "content/dressing.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(DressingFile, NamesTheRuleAndKeyOfEveryMistake) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"looks": [{"name": "A", "picture": "a", "colour": "#fff"}]})",
       "sprites/dressing.json: $.looks[0].colour: unknown key"},
      {R"({"looks": [{"picture": "a"}]})", "$.looks[0]: a rule needs a name, tag or component"},
      {R"({"looks": [{"tag": "Zombie", "color": "red"}]})",
       "$.looks[0].color: \"red\" is not #rrggbb"},
      {R"({"looks": [{"tag": "Z", "vanish": {"shake": 5}}]})",
       "$.looks[0].vanish.shake: expected world units from 0 to 2"},
      {R"({"scenes": {"Winter": {"weather": "rain"}}})",
       "$.scenes.Winter.weather: \"rain\" is not a weather"},
      {R"({"looks": [{"name": "Backdrop", "hidden": "yes"}]})",
       "$.looks[0].hidden: expected true or false"},
      {R"({"scenes": {"Knife": {"layers": {"picture": "a"}}}})",
       "$.scenes.Knife.layers: expected a list of layers"},
      {R"({"scenes": {"Knife": {"layers": [{"rate": 0.5}]}}})",
       "$.scenes.Knife.layers[0]: a layer needs a picture"},
      {R"({"scenes": {"Knife": {"layers": [{"picture": "a", "rate": 1.5}]}}})",
       "$.scenes.Knife.layers[0].rate: expected a share of the view's move from 0 to 1"},
      {R"({"scenes": {"Knife": {"layers": [{"picture": "a", "bottom": -4}]}}})",
       "$.scenes.Knife.layers[0].bottom: expected logical pixels from 0 to 720"},
      {R"({"scenes": {"Knife": {"layers": [{"picture": "a", "speed": 1}]}}})",
       "$.scenes.Knife.layers[0].speed: unknown key"},
      {R"({"looks": [})", "sprites/dressing.json:1:12: not valid JSON"},
      // Once escaped the reader naming neither the file nor the place.
      {R"({"looks": 1e400})", "sprites/dressing.json: not valid JSON (number overflow"},
      {"{\"looks\": [],\n \"looks\": []}", "sprites/dressing.json:2: /looks: the key"},
      {R"({"looks": "\u00"})", "sprites/dressing.json:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Dressing::parse(c.text, "sprites/dressing.json");
      ADD_FAILURE() << "no error";
    } catch (const DressingError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace horde
