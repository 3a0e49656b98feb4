// SpawnLimit: a spawner beside it skips its releases while enough of its zombies are alive, and
// goes on once one of them is gone.
#include <gtest/gtest.h>

#include "game/waves/spawners.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

const char* kScene = R"({"name":"Level","objects":[{"name":"Point","position":[4,1]},
  {"name":"Spawn","components":[{"class":"SpawnerVerySpeed","SpawnPos":"Point","Zombie":"#Walker"},
                                {"class":"SpawnLimit","maxAlive":2}]},
  {"name":"Other","components":[{"class":"SpawnerVerySpeed","SpawnPos":"Point","Zombie":"#Runner"}]}],
  "templates":[{"name":"Walker"},{"name":"Runner"}]})";

TEST(SpawnLimit, HoldsBackReleasesWhileMaxAliveOfItsZombiesStand) {
  TestWorld t({kScene});
  t.start();
  t.seconds(31, 0.25f);  // six periods of 5 s
  EXPECT_EQ(t.count("Walker"), 2);
  EXPECT_EQ(t.get<SpawnLimit>("Spawn").alive, 2);
  EXPECT_EQ(t.count("Runner"), 6) << "a spawner without a limit is not held back";

  t.world().destroy(t.object("Walker"));
  t.seconds(5, 0.25f);
  EXPECT_EQ(t.count("Walker"), 2) << "the place of the destroyed one is filled once";
  t.seconds(20, 0.25f);
  EXPECT_EQ(t.count("Walker"), 2);
}

}  // namespace
}  // namespace horde::test
