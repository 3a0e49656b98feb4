// Contacts that begin in one physics step all count, even after one of them
// asked for an object's destruction: it goes only after the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/player_health.h"
#include "game/combat/zombie_health.h"
#include "game/progress/counter_events.h"
#include "support/event_count.h"
#include "support/scene_json.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

constexpr float kStep = 0.02f;  // one physics step per frame

float healthOf(TestWorld& t, const std::string& path, const std::string& cls) {
  return t.as<ZombieHealthKind>(path, cls).health;
}

// A projectile that removes itself on a hit, with two targets that it
// overlaps from the start: both contacts begin in the first step.
struct SelfRemovingCase {
  const char* name;
  const char* projectile;
  std::string fields;
  std::string second;             // the other target, right of the zombie "A"
  float healthLeft;               // of each zombie touched
  std::vector<std::string> made;  // objects the hits create, in order
};

TEST(SameStep, AProjectileThatRemovesItselfStillHitsBothTargetsOfTheStep) {
  const std::string nukeSpawns =
      R"("spawnPoint":"Shot/Front","objToSpawn":"#Blast","spawnPoin":"Shot/Front","objToSpaw":"#Dust")";
  const std::string wall =
      R"({"name":"B","position":[0.6,0],"components":[{"class":"BoxCollider","size":[1,2]}]})";
  const SelfRemovingCase cases[] = {
      {"Shot on two zombies", "Shot", "", zombie("B", "ZombieHealth", 0.6f), 1 - 0.06f, {}},
      {"ShotSeven on two zombies",
       "ShotSeven",
       R"("spawnPoint":"Shot/Front","objToSpawn":"#Blast","spawnPoin":"Shot/Front","objToSpaw":"#Dust")",
       zombie("B", "ZombieHealth", 0.6f),
       1 - 0.12f,
       {"Blast", "Dust", "Blast", "Dust"}},
      {"Yaderka on two zombies",
       "Yaderka",
       nukeSpawns,
       zombie("B", "ZombieHealth", 0.6f),
       1 - 0.12f,
       {"Blast", "Blast"}},
      {"Yaderka on a zombie and an untagged wall",
       "Yaderka",
       nukeSpawns,
       wall,
       1 - 0.12f,
       {"Blast", "Dust"}},
  };
  for (const SelfRemovingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t({level({zombie("A", "ZombieHealth", 0), c.second,
                        projectile("Shot", c.projectile, 0.3f, 0, c.fields,
                                   R"(,"children":[{"name":"Front","position":[0.1,0]}])")},
                       markerTemplates({"Blast", "Dust"}))});
    t.start();
    t.frame(kStep);
    EXPECT_EQ(healthOf(t, "A", "ZombieHealth"), c.healthLeft);
    if (t.object("B").tag() == "Zombie") {
      EXPECT_EQ(healthOf(t, "B", "ZombieHealth"), c.healthLeft);
    }
    EXPECT_EQ(created(t.world(), {"Blast", "Dust"}), c.made);
    EXPECT_EQ(t.find("Shot"), nullptr);
  }
}

// Two piercing shots stacked on one zombie left with 0.05: the first kills
// it, and the second, in the same step, hits it and runs its death again.
TEST(SameStep, TwoPiercingShotsOnAZombieInOneStepBothKillIt) {
  struct Case {
    const char* shot;
    const char* zombie;
    float startHealth;
    std::vector<std::string> drops;  // of one death
  };
  const Case cases[] = {
      {"ShotTen", "ZombieHealth", 1, {"D1", "D3", "D2"}},
      {"StarshNine", "ZombieStarsh", 2, {"D1", "D2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    int points = c.drops.size() == 3 ? 3 : 2;
    TestWorld t(
        {level({zombie("Z", c.zombie, 0, drops("Z", points)), projectile("First", c.shot, -0.1f, 0),
                projectile("Second", c.shot, 0.1f, 0)},
               markerTemplates({"D1", "D2", "D3"}))});
    t.start();
    t.as<ZombieHealthKind>("Z", c.zombie).takeDamage(c.startHealth - 0.05f);
    EventCount kills(ZombieHealthEvents::updateZombCounter);
    t.frame(kStep);
    std::vector<std::string> twice = c.drops;
    twice.insert(twice.end(), c.drops.begin(), c.drops.end());
    EXPECT_EQ(created(t.world(), {"D1", "D2", "D3"}), twice);
    EXPECT_EQ(kills.raises, std::string(c.zombie) == "ZombieHealth" ? 2 : 0);
    EXPECT_EQ(t.find("Z"), nullptr);
    EXPECT_NE(t.find("First"), nullptr);
    EXPECT_NE(t.find("Second"), nullptr);
  }
}

// A zombie shot dead in a step still deals its contact damage in that step.
TEST(SameStep, AZombieShotDeadStillHurtsThePlayerItTouchesInThatStep) {
  std::string objects = join({
      R"({"name":"Floor","position":[0,-0.5],"components":[{"class":"BoxCollider","size":[10,1]}]})",
      R"({"name":"Player","tag":"Player","position":[0,0.5],"components":[)"
      R"({"class":"Body","fixedRotation":true},{"class":"BoxCollider","size":[1,1]},)"
      R"({"class":"Health","health":10,"maxHealth":10}]})",
      R"({"name":"Z","tag":"Zombie","position":[0.95,0.5],"components":[)"
      R"({"class":"Body","bodyType":"kinematic"},{"class":"BoxCollider","size":[1,1]},)"
      R"({"class":"ZombieHealth","health":0.06},{"class":"Damage","collisionTag":"Player"}]})",
      projectile("Shot", "Shot", 1.3f, 0),
  });
  TestWorld t({sceneJson({.gravity = Vec2{0, -10}, .objects = {objects}})});
  t.start();
  EventCount kills(ZombieHealthEvents::updateZombCounter);
  t.frame(kStep);
  EXPECT_EQ(kills.raises, 1);
  EXPECT_EQ(t.find("Z"), nullptr);
  EXPECT_EQ(t.as<HealthPool>("Player", "Health").health, 9);
}

}  // namespace
}  // namespace horde::test
