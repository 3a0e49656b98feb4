// Calls from an input script played in a level: a float operation takes its argument as a
// float, beyond the int range too; an int operation given what is not one of its whole numbers
// is not called, and the log says why.
#include <gtest/gtest.h>

#include <string>

#include "content/input_script.h"
#include "content/scene_reader.h"
#include "game/combat/player_health.h"
#include "game/combat/zombie_health.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

// Plays the script's entries into the world, one frame per script frame.
void play(TestWorld& t, const std::string& script, uint64_t frames) {
  std::vector<ScriptEntry> entries = parseInputScript(parseJsonFile(script, "s.json"), "s.json");
  for (uint64_t f = 1; f <= frames; ++f) {
    for (const ScriptEntry& e : entries)
      if (e.frame == f) t.world().input().queue(e.event);
    t.frame();
  }
}

TEST(ScriptArguments, AFloatOperationTakesAFloatBeyondTheIntRange) {
  TestWorld t({level({zombie("Zombie", "ZombieHealth", 0, R"("health":5e9)"),
                      zombie("Tough", "ZombieHealth", 5, R"("health":5e9)")})});
  t.start();
  play(t,
       R"([{"frame": 1, "call": "Zombie/ZombieHealth.TakeDamage", "arg": 1e10},
           {"frame": 1, "call": "Tough/ZombieHealth.TakeDamage", "arg": 3e9}])",
       3);
  EXPECT_EQ(t.find("Zombie"), nullptr) << "5e9 - 1e10 is below 0: dead";
  EXPECT_EQ(t.as<ZombieHealthKind>("Tough", "ZombieHealth").health, 2e9f);
  EXPECT_TRUE(t.world().log().warnings.empty());
}

TEST(ScriptArguments, AnIntOperationRefusesWhatIsNotOneOfItsWholeNumbers) {
  TestWorld t({level({R"({"name":"Player","components":[{"class":"Health","health":100,)"
                      R"("maxHealth":100}]})"})});
  t.start();
  play(t,
       R"([{"frame": 1, "call": "Player/Health.TakeHit", "arg": 1e10},
           {"frame": 2, "call": "Player/Health.TakeHit", "arg": 2.5},
           {"frame": 3, "call": "Player/Health.TakeHit", "arg": 30}])",
       4);
  const std::vector<std::string>& warnings = t.world().log().warnings;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Health.TakeHit on \"Player\": expected a whole number from "
                             "-2147483648 to 2147483647, got 1e+10; not called"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("got 2.5"), std::string::npos) << warnings[1];
  EXPECT_EQ(t.as<HealthPool>("Player", "Health").health, 70) << "only the hit of 30 landed";
}

}  // namespace
}  // namespace horde::test
