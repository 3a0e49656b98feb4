// Text from outside shown on a terminal, and links opened in the browser.
#include <gtest/gtest.h>

#include "engine/outside_link.h"
#include "engine/text_format.h"

namespace horde::test {
namespace {

TEST(ForTerminal, EscapesWhatCouldMoveTheCursorForgeALineOrTurnTheText) {
  using namespace std::string_literals;
  // The text is a std::string because one case holds a zero byte, which the s suffix keeps.
  struct Case {
    // One literal below is split in two because a hex escape takes every hex digit after it and
    // would swallow the 2.
    std::string text, shown;
  } cases[] = {
      {"plain Зомби 🧟", "plain Зомби 🧟"},
      {"red \x1b[31mtext", "red \\x1b[31mtext"},
      {"key\tint\t5\nforged\tint\t9", "key\\x09int\\x095\\x0aforged\\x09int\\x099"},
      {"cut\0here"s, "cut\\x00here"},
      {"csi \xc2\x9b"
       "2J",
       "csi \\u{009b}2J"},
      {"file\xe2\x80\xaegnp.exe", "file\\u{202e}gnp.exe"},
      {"isolate \xe2\x81\xa6x", "isolate \\u{2066}x"},
      {"broken \xff\xc0\xaf", "broken \\xff\\xc0\\xaf"},
      {"del \x7f", "del \\x7f"},
  };
  for (const Case& c : cases) EXPECT_EQ(forTerminal(c.text), c.shown) << c.shown;
}

// An empty result means the link may open; anything else is the reason it may not.
TEST(OutsideLink, OnlyAWellFormedWebLinkToAHostOnTheInternetOpens) {
  for (const char* good :
       {"https://discord.gg/horde-players", "http://example.com", "https://a.example:8443/x?y#z",
        "https://8.8.8.8/", "https://sub.example.org./path", "https://[2001:db8::1]/"})
    EXPECT_EQ(outsideLinkProblem(good), "") << good;
  // Besides malformed links these name the machine itself or its local network, also in less usual
  // spellings: 2130706433 is 127 * 2^24 + 1, the same address as 127.0.0.1. Ports must lie between
  // 1 and 65535.
  for (const char* bad : {"https://",
                          "http:///etc/passwd",
                          "http://127.0.0.1:631/",
                          "http://localhost:8080/",
                          "http://app.localhost/",
                          "http://192.168.1.1/",
                          "http://10.0.0.8/",
                          "http://[::1]/",
                          "http://[fe80::1]/",
                          "http://2130706433/",
                          "http://0x7f.1/",
                          "http://127.1/",
                          "http://printer/",
                          "http://nas.local/",
                          "https://user:pw@example.com/",
                          "https://example.com\\@evil.example/",
                          "https://example.com:0/",
                          "https://example.com:99999/",
                          "https://exa mple.com/",
                          "\xc2\x9bhttps://example.com/",
                          "https://example.com/\xe2\x80\xae",
                          "https://example.com/\x1b",
                          "file:///etc/passwd",
                          "javascript:alert(1)",
                          "HTTPS://",
                          "https://-_-.example/"})
    EXPECT_NE(outsideLinkProblem(bad), "") << bad;
}

}  // namespace
}  // namespace horde::test
