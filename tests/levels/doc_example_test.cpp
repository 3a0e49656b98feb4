// The example script of docs/input-script.md does what the text beside it
// says when played on Level 1: a reader who copies it sees the player move.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "content/input_script.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

// The first ```json block of the page.
std::string exampleScript() {
  std::ifstream in(std::string(HORDE_SOURCE_DATA) + "/../docs/input-script.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  size_t open = page.find("```json\n");
  if (open == std::string::npos) return "";
  open += 8;
  return page.substr(open, page.find("```", open) - open);
}

TEST(InputScriptPage, TheExampleRunsJumpsAndFiresInLevelOne) {
  std::string script = exampleScript();
  ASSERT_FALSE(script.empty()) << "no example in docs/input-script.md";
  ScriptPlayer player(parseInputScriptText(script, "docs/input-script.md"));
  GameLevel g(1);
  SceneObject& body = g.object("Player");
  Vec2 start = body.position().xy();
  float highest = start.y;
  size_t shots = 0;
  // The level has run its first frame; the script starts with the next.
  for (uint64_t frame = 1; frame <= player.lastFrame(); ++frame) {
    player.queueFrame(frame, g.world().input());
    g.frame();
    highest = std::max(highest, body.position().y);
    for (SceneObject* o : g.world().objects())
      if (o->activeInHierarchy() && o->name().rfind("Shot", 0) == 0) ++shots;
  }
  EXPECT_GT(body.position().x - start.x, 1.0f) << "the example does not move the player";
  EXPECT_GT(highest - start.y, 0.5f) << "the example does not jump";
  EXPECT_GT(shots, 0u) << "the example does not fire";
}

}  // namespace
}  // namespace horde::test
