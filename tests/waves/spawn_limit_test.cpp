// SpawnLimit: a spawner beside it skips its releases while enough of its zombies are alive, and
// goes on once one of them is gone.
#include <gtest/gtest.h>

#include "game/waves/spawners.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Two spawners of the same class share one point, but only the first has a limit. Their zombies
// have different names, so the tests can count each spawner's releases apart.
const char* kScene = R"({"name":"Level","objects":[{"name":"Point","position":[4,1]},
  {"name":"Spawn","components":[{"class":"SpawnerVerySpeed","SpawnPos":"Point","Zombie":"#Walker"},
                                {"class":"SpawnLimit","maxAlive":2}]},
  {"name":"Other","components":[{"class":"SpawnerVerySpeed","SpawnPos":"Point","Zombie":"#Runner"}]}],
  "templates":[{"name":"Walker"},{"name":"Runner"}]})";

TEST(SpawnLimit, HoldsBackReleasesWhileMaxAliveOfItsZombiesStand) {
  TestWorld t({kScene});
  t.start();
  // The first two releases fill the limit and the other four are skipped, while the spawner
  // without a limit makes all six.
  t.seconds(31, 0.25f);  // six periods of 5 s
  EXPECT_EQ(t.count("Walker"), 2);
  EXPECT_EQ(t.get<SpawnLimit>("Spawn").alive, 2);
  EXPECT_EQ(t.count("Runner"), 6) << "a spawner without a limit is not held back";

  t.world().destroy(t.object("Walker"));
  t.seconds(5, 0.25f);
  EXPECT_EQ(t.count("Walker"), 2) << "the place of the destroyed one is filled once";
  // Four more releases fall due here, and all are skipped because the limit is full again.
  t.seconds(20, 0.25f);
  EXPECT_EQ(t.count("Walker"), 2);
}

// The two drops lie 0.5 and about 0.63 from the spawn point, inside the radius of 1, and so reach
// maxNearby together.
const char* kPiledScene = R"({"name":"Level","objects":[{"name":"Point","position":[4,1]},
  {"name":"Spawn","components":[{"class":"SpawnerVerySpeed","SpawnPos":"Point","Zombie":"#Walker"},
                                {"class":"SpawnLimit","maxNearby":2,"radius":1}]},
  {"name":"Drop","position":[4.5,1],"components":[{"class":"CircleCollider","radius":0.3,"isTrigger":true}]},
  {"name":"Drop","position":[3.4,1.2],"components":[{"class":"CircleCollider","radius":0.3,"isTrigger":true}]},
  {"name":"Far","position":[6,1],"components":[{"class":"CircleCollider","radius":0.3,"isTrigger":true}]}],
  "templates":[{"name":"Walker"}]})";

TEST(SpawnLimit, HoldsBackReleasesWhileAPileLiesAtTheSpawnPoint) {
  TestWorld t({kPiledScene});
  t.start();
  t.seconds(21, 0.25f);
  EXPECT_EQ(t.count("Walker"), 0);
  EXPECT_EQ(t.get<SpawnLimit>("Spawn").nearby, 2) << "the collider 2 away is not near";

  // One drop is left, which is below the limit of 2. Two releases follow within 10 s; if the first
  // walker counted as part of the pile, the second would be held back.
  t.world().destroy(t.object("Drop"));
  t.seconds(10, 0.25f);
  EXPECT_EQ(t.count("Walker"), 2) << "a walker without a collider is no pile";
}

}  // namespace
}  // namespace horde::test
