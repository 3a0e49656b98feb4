// The chat link and the self-removing object.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace horde::test {
namespace {

// Drives two components through small inline scenes: one opens a link taken from the application
// settings, the other removes its own object after a delay. The link tests fill in the setting and
// the hook before the start, call the operation, run a frame and then read the results.
const char* kScene = R"({"objects":[{"name":"Chat","components":[{"class":"Discord"}]}]})";

TEST(Discord, OpensTheChatLinkOfTheSettings) {
  TestWorld t({kScene});
  t.world().app().settings["chatLink"] = "https://discord.gg/horde-players";
  std::vector<std::string> opened;
  // Records what is handed over for opening, so that the open request is checked apart from the
  // world's own link log.
  t.world().app().openLinkHook = [&](const std::string& url) { opened.push_back(url); };
  t.start();
  t.call("Chat", "Discord.DiscrodURL");
  t.frame();
  ASSERT_EQ(t.world().log().links.size(), 1u);
  EXPECT_EQ(t.world().log().links[0].url, "https://discord.gg/horde-players");
  EXPECT_EQ(opened, std::vector<std::string>{"https://discord.gg/horde-players"});
}

TEST(Discord, RefusesAnythingButAPlainWebLinkAndAMissingSetting) {
  for (const char* bad :
       {"", "file:///etc/passwd", "javascript:alert(1)", "https://x.example/ ; rm -rf ~",
        "https://a.example/\n--help", "https://", "http:///etc/passwd", "http://127.0.0.1:631/",
        "https://a.example/\xc2\x9b", "https://a.example/\xe2\x80\xae"}) {
    SCOPED_TRACE(bad);
    TestWorld t({kScene});
    // With no characters to store, the key is left unset rather than set to an empty value.
    if (*bad) t.world().app().settings["chatLink"] = bad;
    bool opened = false;
    t.world().app().openLinkHook = [&](const std::string&) { opened = true; };
    t.start();
    t.call("Chat", "Discord.DiscrodURL");
    t.frame();
    // A refused link must leave no trace in either place: no call of the hook and no log entry.
    EXPECT_FALSE(opened);
    EXPECT_TRUE(t.world().log().links.empty());
  }
}

TEST(Destroyd, RemovesItsObjectTwentySecondsAfterItsFirstFrame) {
  TestWorld t({R"({"objects":[{"name":"Smoke","components":[{"class":"Destroyd"}]},
                             {"name":"Ground"}]})"});
  t.start();
  t.seconds(19.9f);  // counted from the first frame
  EXPECT_NE(t.find("Smoke"), nullptr);
  // Brings the total to 20.1 s, so the two checks enclose the 20 s limit with 0.1 s on each side.
  t.seconds(0.2f);
  EXPECT_EQ(t.find("Smoke"), nullptr);
  EXPECT_NE(t.find("Ground"), nullptr);
}

}  // namespace
}  // namespace horde::test
