// Spawners in running worlds: when zombies come, where, and what pauses and
// scene loads do to the chain and to SpawnerGhost's access key.
#include "game/waves/spawners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_state.h"
#include "game/classes.h"
#include "game/combat/damage_sources.h"
#include "support/row_name.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: release times fall on frames

std::string spawnerScene(const std::string& cls, const std::string& extraFields = "",
                         const std::string& extraObjects = "") {
  return R"({"name":"Level","objects":[{"name":"Point","position":[4,1]},)"
         R"({"name":"Spawn","components":[{"class":")" +
         cls + R"(","SpawnPos":"Point","Zombie":"#Walker")" + extraFields + "}]}" + extraObjects +
         R"(],"templates":[{"name":"Walker"}]})";
}

// Runs frames of `dt` until `until` seconds of game time after the first
// frame and returns the game times (after the first frame) at which zombies
// appeared.
std::vector<double> releaseTimes(TestWorld& t, double until, float dt = kDt) {
  std::vector<double> times;
  t.frame(dt);
  double start = t.world().gameTime();
  int seen = t.count("Walker");
  EXPECT_EQ(seen, 0) << "a zombie at the start";
  while (t.world().gameTime() - start < until) {
    t.frame(dt);
    for (int n = t.count("Walker"); seen < n; ++seen) times.push_back(t.world().gameTime() - start);
  }
  return times;
}

// Every spawner of the family with its period, played at a frame time that
// the period is a whole number of.
struct Period {
  const char* name;
  double period;
  float dt = kDt;
};

class SpawnerPeriods : public ::testing::TestWithParam<Period> {};

TEST_P(SpawnerPeriods, ReleaseOneZombieAtEachMultipleOfThePeriodAndNoneAtTheStart) {
  const Period& p = GetParam();
  TestWorld t({spawnerScene(p.name)});
  t.start();
  std::vector<double> times = releaseTimes(t, 3 * p.period + 0.1, p.dt);
  ASSERT_EQ(times.size(), 3u);
  // Well under a frame: a release one frame early or late fails.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i], (i + 1) * p.period, 1e-3) << "release " << i;
  EXPECT_EQ(t.object("Walker").position(), (Vec3{4, 1, 0}));
  EXPECT_EQ(t.object("Walker").rotation(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Family, SpawnerPeriods,
    ::testing::Values(Period{"Spawner", 8.5}, Period{"SpawnerBloxa", 39.3, 0.1f},
                      Period{"SpawnerGhost", 671}, Period{"SpawnerGiant", 45.5},
                      Period{"SpawnerRock", 65.5}, Period{"SpawnerSpeed", 45},
                      Period{"SpawnerStarsh", 26.5}, Period{"SpawnerVerySpeed", 5}),
    RowName());

// A spawner never stops by itself: however many of its zombies stand, and however many things
// lie at its point, each period releases one more.
TEST(Spawner, NeverStopsByItself) {
  std::string scene = spawnerScene("SpawnerVerySpeed");
  // A walker with a collider, so what was released piles up at the point.
  scene.replace(scene.find(R"({"name":"Walker"})"), std::string(R"({"name":"Walker"})").size(),
                R"({"name":"Walker","components":[{"class":"CircleCollider","radius":0.3}]})");
  TestWorld t({scene});
  t.start();
  EXPECT_EQ(releaseTimes(t, 500).size(), 100u);
  EXPECT_EQ(t.count("Walker"), 100);
  EXPECT_EQ(gameClasses().find("SpawnLimit"), nullptr) << "no class holds a spawner back";
}

TEST(Spawner, PausedTimeIsNotCounted) {
  TestWorld t({spawnerScene("SpawnerVerySpeed")});
  t.start();
  t.frames(9, kDt);  // 2 s after the first frame
  setTimeScale(0);
  t.frames(400, kDt);  // 100 s of real time
  EXPECT_EQ(t.count("Walker"), 0);
  setTimeScale(1);
  t.frames(11, kDt);  // 4.75 s of game time
  EXPECT_EQ(t.count("Walker"), 0);
  t.frame(kDt);  // 5 s
  EXPECT_EQ(t.count("Walker"), 1);
}

TEST(Spawner, AMovedSpawnPointMovesTheNextZombieOnly) {
  TestWorld t({spawnerScene("SpawnerVerySpeed")});
  t.start();
  t.frames(21, kDt);  // first release at 5 s after the first frame
  ASSERT_EQ(t.count("Walker"), 1);
  SceneObject& first = t.object("Walker");
  t.object("Point").setPosition({-2, 3, 0});
  t.frames(20, kDt);
  ASSERT_EQ(t.count("Walker"), 2);
  EXPECT_EQ(first.position(), (Vec3{4, 1, 0}));
  int atNewPoint = 0;
  for (SceneObject* o : t.world().objects())
    if (o->name() == "Walker" && o->position() == Vec3{-2, 3, 0}) ++atNewPoint;
  EXPECT_EQ(atNewPoint, 1);
}

TEST(Spawner, DeactivatingTheSpawnerEndsTheChain) {
  TestWorld t({spawnerScene("SpawnerVerySpeed")});
  t.start();
  t.frames(10, kDt);
  t.object("Spawn").setActive(false);
  t.frames(100, kDt);
  EXPECT_EQ(t.count("Walker"), 0);
}

TEST(SpawnerGhost, EarnsItsAccessKeyAt671SecondsAndShowsItFromTheNextLoad) {
  // The zombie carries a reader of the same key: it sees the value written
  // before it was created.
  std::string level =
      R"({"name":"Level","objects":[{"name":"Point"},{"name":"Cover"},)"
      R"({"name":"Spawn","components":[{"class":"SpawnerGhost","SpawnPos":"Point",)"
      R"("Zombie":"#Ghost","objectName":"Survive","block":"Cover","Achiv":"Cover"}]}],)"
      R"("templates":[{"name":"Ghost","components":[{"class":"DamageDesert","objectName":"Survive"}]}]})";
  TestWorld t({level});
  t.prefs().writeInt("SurviveAccess", 2);  // only 1 hides the cover
  t.start();
  EXPECT_NE(t.find("Cover"), nullptr);
  t.prefs().writeInt("SurviveAccess", 0);

  // Left before 671 s: nothing is written, and the next load starts afresh.
  t.frames(2000, kDt);  // 500 s
  EXPECT_EQ(t.prefs().readInt("SurviveAccess"), 0);
  t.world().scenes().loadIndex(0);
  t.frame(kDt);
  EXPECT_NE(t.find("Cover"), nullptr);

  t.frames(2684, kDt);  // the first frame of this load, then 670.75 s
  EXPECT_EQ(t.count("Ghost"), 0);
  EXPECT_EQ(t.prefs().readInt("SurviveAccess"), 0);
  t.frame(kDt);
  ASSERT_EQ(t.count("Ghost"), 1);
  EXPECT_EQ(t.prefs().readInt("SurviveAccess"), 1);
  EXPECT_EQ(t.as<ContactSource>("Ghost", "DamageDesert").access, 1);
  EXPECT_NE(t.find("Cover"), nullptr);  // not touched at release time

  t.world().scenes().loadIndex(0);
  t.frame(kDt);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_EQ(t.as<PeriodicSpawner>("Spawn", "SpawnerGhost").access, 1);
}

}  // namespace
}  // namespace horde::test
