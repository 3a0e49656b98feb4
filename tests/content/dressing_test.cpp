// The dressing file's mistakes are named with the file and the place in it.
#include "content/dressing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace horde {
namespace {

// A table of faulty texts goes through Dressing::parse, which takes the text itself and the file
// name to put in its messages, so these cases need no file on disk.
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
      {R"({"looks": [{"name": "Title", "lettering": "yes"}]})",
       "$.looks[0].lettering: expected true or false"},
      {R"({"scenes": {"Menu": {"wallet": [{"picture": "coin"}]}}})",
       "$.scenes.Menu.wallet[0].key: expected the stored key"},
      {R"({"scenes": {"Menu": {"wallet": {"key": "coins"}}}})",
       "$.scenes.Menu.wallet: expected a list of totals"},
      {R"({"moments": {"complete": {"scenes": ["Win"], "text": ["Победа!", "Won!"]}}})",
       "$.moments.complete.text: expected three texts: Russian, English, Ukrainian"},
      {R"({"moments": {"defeat": {"scenes": "Defeat"}}})",
       "$.moments.defeat.scenes: expected a list of strings"},
      {R"({"moments": {"victory": {}}})", "$.moments.victory: unknown key"},
  };
  for (const Case& c : cases) {
    // Adds the case's text to a failure report, since the rows share the same assertions and would
    // otherwise look alike.
    SCOPED_TRACE(c.text);
    try {
      Dressing::parse(c.text, "sprites/dressing.json");
      // ADD_FAILURE records the failure and lets the loop go on; FAIL would return from the test
      // and leave the remaining rows unchecked.
      ADD_FAILURE() << "no error";
    } catch (const DressingError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// No dressing file is an undressed world; one that is there but cannot be read is named.
TEST(DressingFile, AMissingFileIsNoDressingAndAnUnreadableOneIsNamed) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("horde-dressing-" + std::to_string(::getpid()));
  fs::create_directories(dir / "dressing.json");  // a folder where the file should be
  EXPECT_NO_THROW(Dressing::read(dir / "absent.json"));
  try {
    // The path exists, so this is not the missing-file case above: opening or reading a folder as
    // a file has to end in a DressingError.
    Dressing::read(dir / "dressing.json");
    ADD_FAILURE() << "no error";
  } catch (const DressingError& e) {
    // The folder made here is horde-dressing-<pid>, so "sprites/" cannot come from the path passed
    // in: the message uses the fixed name of the dressing file.
    EXPECT_NE(std::string(e.what()).find("sprites/dressing.json"), std::string::npos) << e.what();
  }
  fs::remove_all(dir);
}

// What the menu and the moments between scenes are read as.
TEST(DressingFile, ReadsWalletsLetteringAndMoments) {
  Dressing d = Dressing::parse(R"({
    "looks": [{"name": "Title", "scene": "Menu", "lettering": true}],
    "scenes": {"Menu": {"wallet": [{"key": "coins", "picture": "coin"},
                                   {"key": "diamonds", "picture": "diamond"}]}},
    "moments": {"defeat": {"scenes": ["Defeat"]},
                "complete": {"scenes": ["Room"], "text": ["а", "b", "в"], "sound": "fanfare"}}
  })",
                               "sprites/dressing.json");
  // ASSERT rather than EXPECT, because the next line indexes the list and must not run if it is
  // empty.
  ASSERT_EQ(d.looks().size(), 1u);
  EXPECT_TRUE(d.looks()[0].lettering);
  const std::vector<WalletItem>& wallet = d.sceneOf("Menu").wallet;
  ASSERT_EQ(wallet.size(), 2u);
  // Index 1 is the second total in the text, so this also checks that the wallet keeps the file's
  // order.
  EXPECT_EQ(wallet[1].key, "diamonds");
  EXPECT_EQ(wallet[1].picture, "diamond");
  // "Level" is not among the scenes of the text; asking for it gives a scene without a wallet, not
  // an error.
  EXPECT_TRUE(d.sceneOf("Level").wallet.empty());
  EXPECT_EQ(d.moments().defeatScenes, std::vector<std::string>{"Defeat"});
  // The texts are held in the order Russian, English, Ukrainian, so index 2 is the Ukrainian one.
  EXPECT_EQ(d.moments().completeText[2], "в");
  EXPECT_EQ(d.moments().completeSound, "fanfare");
}

}  // namespace
}  // namespace horde
