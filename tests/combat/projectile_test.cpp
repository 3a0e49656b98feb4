// The projectile family: the push per frame, the hits on the target class,
// the spawns of the Seven levels and the nuke, piercing, the knife's life.
#include "game/combat/projectile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/process_state.h"
#include "game/classes.h"
#include "game/combat/zombie_health.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

// Looks the component up by its concrete class but reads it through the common base, so one helper
// serves all zombie kinds.
float healthOf(TestWorld& t, const std::string& path, const std::string& cls) {
  return t.as<ZombieHealthKind>(path, cls).health;
}

// Both shots start at x = -2 and fly right along zombies at 0, 2, 4 and 6. Shot passes "zombie"
// and "Player", whose tags do not match, and is used up on Basic at 4. GiantShot also passes
// Basic, which has the right tag but not its class, and ends at Giant.
TEST(ProjectileHit, WrongTagOrWrongKindLeavesTheZombieAndTheShotFliesOn) {
  TestWorld t(
      {level({zombie("Lower", "ZombieHealth", 0, "", "zombie"),
              zombie("Player", "ZombieHealth", 2, "", "Player"), zombie("Basic", "ZombieHealth", 4),
              zombie("Giant", "ZombieGiant", 6), projectile("Shot", "Shot", -2, 20),
              projectile("GiantShot", "Giant", -2, 20)})});
  t.start();
  // The giant shot goes through three zombies without its class first.
  t.seconds(0.5f);
  EXPECT_EQ(healthOf(t, "Lower", "ZombieHealth"), 1.0f);
  EXPECT_EQ(healthOf(t, "Player", "ZombieHealth"), 1.0f);
  // The expected value is written as the same float subtraction the hit performs, because the
  // comparison is exact and a rounded decimal could differ in the last bit.
  EXPECT_EQ(healthOf(t, "Basic", "ZombieHealth"), 1.0f - 0.06f);
  EXPECT_EQ(healthOf(t, "Giant", "ZombieGiant"), 3.0f - 0.06f);
  EXPECT_EQ(t.find("Shot"), nullptr) << "removed by its hit on Basic";
  EXPECT_EQ(t.find("GiantShot"), nullptr) << "removed by its hit on Giant";
}

// ShotTen and StarshNine are not removed by a hit. Each stays inside a zombie for several physics
// steps, yet 0.9 left of 1 shows that a zombie pays once for a shot and not once per step.
TEST(ProjectileHit, PiercingShotsTakeTheirDamageFromEveryZombieInTheLine) {
  TestWorld t(
      {level({zombie("A", "ZombieHealth", 0), zombie("B", "ZombieHealth", 3),
              zombie("C", "ZombieHealth", 6), zombie("S", "ZombieStarsh", 9),
              projectile("Ten", "ShotTen", -2, 20), projectile("Nine", "StarshNine", -2, 20)})});
  t.start();
  t.seconds(1);
  for (const char* z : {"A", "B", "C"}) EXPECT_EQ(healthOf(t, z, "ZombieHealth"), 0.9f) << z;
  EXPECT_EQ(healthOf(t, "S", "ZombieStarsh"), 2.0f - 0.1f);
  ASSERT_NE(t.find("Ten"), nullptr);
  // The last zombie stands at 9, so a position beyond 10 means the shot has left the whole line
  // behind.
  EXPECT_GT(t.object("Ten").position().x, 10);
  EXPECT_NE(t.find("Nine"), nullptr);
}

// A Seven-level shot with its spawn points on the shot itself.
std::string sevenShot(const std::string& cls, const std::string& fields) {
  // The points are children and travel with the shot, half a unit ahead and behind. Field values
  // reach them by path, as "Seven/Front", so the object's name must stay "Seven".
  return projectile("Seven", cls, -2, 20, fields,
                    R"(,"children":[{"name":"Front","position":[0.5,0]},)"
                    R"({"name":"Back","position":[-0.5,0]}])");
}

// Z has 0.1 health and the shot takes 0.12, so one hit kills it. The zombie's drops are created
// while the hit is dealt, the shot's own two objects after that, which fixes the order D1, D3, D2,
// S1, S2.
TEST(ProjectileHit, ShotSevenSpawnsTwiceAfterTheZombiesDrops) {
  std::string fields =
      R"("spawnPoint":"Seven/Front","objToSpawn":"#S1","spawnPoin":"Seven/Back","objToSpaw":"#S2")";
  TestWorld t({level({zombie("Z", "ZombieHealth", 0, drops("Z", 3) + R"(,"health":0.1)"),
                      zombie("Tough", "ZombieHealth", 30), sevenShot("ShotSeven", fields)},
                     markerTemplates({"D1", "D2", "D3", "S1", "S2"}))});
  t.start();
  float hitX = 0;
  // The position is noted before each frame, so hitX ends as the last place seen before the shot
  // went. The limit of 60 frames ends the loop if no hit comes, and the ASSERT below then reports
  // it.
  for (int f = 0; f < 60 && t.find("Seven"); ++f) {
    hitX = t.object("Seven").position().x;
    t.frame();
  }
  ASSERT_EQ(t.find("Seven"), nullptr) << "removed after its hit";
  EXPECT_EQ(t.find("Z"), nullptr);
  EXPECT_EQ(created(t.world(), {"D1", "D2", "D3", "S1", "S2"}),
            (std::vector<std::string>{"D1", "D3", "D2", "S1", "S2"}));
  // Created where the shot's points were at the hit, on the zombie's edge.
  EXPECT_NEAR(t.object("S1").position().x - t.object("S2").position().x, 1.0f, 1e-4f);
  // S1 comes from the front point, half a unit ahead of a shot that was still moving right, so it
  // lies beyond the last place noted. S1 and S2 are 0.5 - (-0.5) = 1 apart.
  EXPECT_GT(t.object("S1").position().x, hitX);
}

// The zombie survives here, 1 - 0.12 or 3 - 0.12, so the spawns depend on the hit and not on a
// kill. GiantSeven has one spawn pair and makes S1 alone; ShotSeven has two and makes S1, then S2.
TEST(ProjectileHit, ShotSevenOnASurvivorAndGiantSevenSpawnOncePerHit) {
  std::string two =
      R"("spawnPoint":"Seven/Front","objToSpawn":"#S1","spawnPoin":"Seven/Back","objToSpaw":"#S2")";
  std::string one = R"("spawnPoint":"Seven/Front","objToSpawn":"#S1")";
  for (bool giant : {false, true}) {
    SCOPED_TRACE(giant ? "GiantSeven" : "ShotSeven");
    const char* cls = giant ? "ZombieGiant" : "ZombieHealth";
    TestWorld t({level(
        {zombie("Z", cls, 0), sevenShot(giant ? "GiantSeven" : "ShotSeven", giant ? one : two)},
        markerTemplates({"S1", "S2"}))});
    t.start();
    t.seconds(0.5f);
    EXPECT_EQ(healthOf(t, "Z", cls), (giant ? 3.0f : 1.0f) - 0.12f);
    std::vector<std::string> expected{"S1"};
    if (!giant) expected.push_back("S2");
    EXPECT_EQ(created(t.world(), {"S1", "S2"}), expected);
    EXPECT_EQ(t.find("Seven"), nullptr);
  }
}

// An untagged object sets off the second spawn pair, a zombie the first, and either one uses up
// the nuke. Another tag, such as "Ground", does nothing.
TEST(ProjectileHit, YaderkaReactsToZombiesAndToUntaggedObjectsOnly) {
  std::string fields =
      R"("spawnPoint":"Nuke/Front","objToSpawn":"#Blast","spawnPoin":"Nuke/Front","objToSpaw":"#Dust")";
  // Both pairs share the point Front, so the name of the created object alone tells which pair was
  // used.
  auto nuke = projectile("Nuke", "Yaderka", -2, 20, fields,
                         R"(,"children":[{"name":"Front","position":[0.3,0]}])");
  struct Case {
    const char* what;
    std::string target;
    const char* spawned;  // nullptr: nothing happens
  };
  // No tag is given, which leaves the object untagged; that is the case Dust stands for.
  std::string wall =
      R"({"name":"T","position":[0,0],"components":[{"class":"BoxCollider","size":[1,2]}]})";
  std::string ground =
      R"({"name":"T","tag":"Ground","components":[{"class":"BoxCollider","size":[1,2]}]})";
  for (const Case& c :
       {Case{"untagged", wall, "Dust"}, Case{"zombie", zombie("T", "ZombieHealth", 0), "Blast"},
        Case{"ground", ground, nullptr}}) {
    SCOPED_TRACE(c.what);
    TestWorld t({level({c.target, nuke}, markerTemplates({"Blast", "Dust"}))});
    t.start();
    t.seconds(0.5f);
    // The nuke has flown on for the whole half second, so the checks of a hit below do not apply.
    if (!c.spawned) {
      EXPECT_NE(t.find("Nuke"), nullptr);
      EXPECT_EQ(created(t.world(), {"Blast", "Dust"}).size(), 0u);
      continue;
    }
    EXPECT_EQ(t.find("Nuke"), nullptr);
    EXPECT_EQ(created(t.world(), {"Blast", "Dust"}), std::vector<std::string>{c.spawned});
    if (std::string(c.what) == "zombie") {
      EXPECT_EQ(healthOf(t, "T", "ZombieHealth"), 0.88f);
    }
  }
}

// The life runs on scaled game time from the first frame. Six frames leave it just short of its
// end, a hundred more at time scale 0 add nothing, and the first frame after the scale is back at
// 1 completes it.
TEST(ProjectileLife, TheKnifeGoesAfterOneTenthOfGameTimeAndStaysWhileTimeStands) {
  TestWorld t({level({projectile("Knife", "Nozh", 0, 0)})});
  t.start();
  t.frames(6);  // 0.1 s since the first frame is not over yet
  EXPECT_NE(t.find("Knife"), nullptr);
  setTimeScale(0);
  t.frames(100);
  EXPECT_NE(t.find("Knife"), nullptr);
  setTimeScale(1);
  t.frames(1);
  EXPECT_EQ(t.find("Knife"), nullptr);
}

// All three start at rest, so any movement comes from the push. A negative force drives the shot
// left; with force 0 the position stays exactly 0. The nuke stands 20 units off, out of touch with
// the other two.
TEST(ProjectilePush, TheForceSetsTheDirectionAndZeroLeavesOnlyThePhysics) {
  TestWorld t({level({projectile("Back", "Shot", 0, 0, R"("force":-100)"),
                      projectile("Still", "Shot", 0, 0, R"("force":0)"),
                      projectile("Nuke", "Yaderka", 20, 0)})});
  t.start();
  t.seconds(0.5f);
  EXPECT_LT(t.object("Back").position().x, -1);
  EXPECT_EQ(t.object("Still").position().x, 0);
  EXPECT_EQ(t.object("Nuke").position().x, 20) << "the nuke has no push";
}

// The push is added once per rendered frame and applied over the next
// physics step: at twice the frame rate, twice the acceleration.
float velocityGainedInHalfASecond(float fps) {
  // With no gravity, no collider and a mass of 100, the push of 100 is all that can change the
  // velocity.
  TestWorld t({level({R"({"name":"P","components":[{"class":"Body","gravityScale":0,"mass":100},)"
                      R"({"class":"Shot"}]})"})});
  t.start();
  float dt = 1.0f / fps;
  t.seconds(0.5f, dt);
  // Only the second half second is measured, so whatever is special about the first frames falls
  // out of the difference.
  float before = t.get<Body>("P").velocity().x;
  t.seconds(0.5f, dt);
  return t.get<Body>("P").velocity().x - before;
}

TEST(ProjectilePush, DoublingTheFrameRateDoublesTheAcceleration) {
  float at50 = velocityGainedInHalfASecond(50);
  float at100 = velocityGainedInHalfASecond(100);
  EXPECT_NEAR(at50, 0.5f, 1e-3f);  // 25 steps of 100 N on 100 kg
  // At 100 fps two pushes gather before each 0.02 s step, so a step adds 0.04 instead of 0.02, and
  // 25 steps add 1.0 instead of 0.5.
  EXPECT_NEAR(at100 / at50, 2.0f, 1e-3f);
}

// Every class of the family under its own name, with the damage of its
// level; the names are rebuilt here from the families and levels.
TEST(ProjectileFamily, EveryClassHasItsLevelsDamageAndTarget) {
  struct Level {
    const char* word;
    float damage;
  };
  const Level levels[] = {{"", 0.06f},    {"Two", 0.07f}, {"Three", 0.08f}, {"Four", 0.09f},
                          {"Five", 0.1f}, {"Six", 0.11f}, {"Seven", 0.12f}, {"Eight", 0.13f}};
  struct Expect {
    std::string name, target;
    float damage;
    bool damagePublic;
  };
  // Five families of eight levels give 40 rows; StarshNine, the eight shots, ShotTen, Nozh and
  // Yaderka bring them to 52.
  std::vector<Expect> all;
  for (const char* family : {"Bloxa", "Giant", "Rock", "Speed", "Starsh"})
    for (const Level& l : levels)
      all.push_back(
          {std::string(family) + l.word, std::string("Zombie") + family, l.damage, false});
  all.push_back({"StarshNine", "ZombieStarsh", 0.1f, false});
  // Class names are looked up as spelled, so "shotTwo" keeps its small first letter.
  const char* shots[] = {"Shot",     "shotTwo", "ShotThree", "ShotFour",
                         "ShotFive", "ShotSix", "ShotSeven", "ShotEight"};
  // In this row of eight, only the first and the seventh have a damage field open to the designer.
  for (size_t i = 0; i < 8; ++i)
    all.push_back({shots[i], "ZombieHealth", levels[i].damage, i == 0 || i == 6});
  all.push_back({"ShotTen", "ZombieHealth", 0.1f, true});
  all.push_back({"Nozh", "ZombieHealth", 0.06f, true});
  all.push_back({"Yaderka", "ZombieHealth", 0.12f, true});

  std::set<std::string> names;
  for (const Expect& e : all) {
    SCOPED_TRACE(e.name);
    names.insert(e.name);
    const ClassInfo* info = gameClasses().find(e.name);
    ASSERT_NE(info, nullptr);
    // A fresh object that no scene has filled in, so damage and force are the class's own
    // defaults.
    auto fresh = info->create();
    auto* p = dynamic_cast<Projectile*>(fresh.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->damage, e.damage);
    EXPECT_EQ(std::string(p->row().target), e.target);
    ASSERT_NE(info->field("damage"), nullptr);
    EXPECT_EQ(info->field("damage")->designer, e.damagePublic);
    // Yaderka is the one class without a force field; its force stays 0, which is why it is never
    // pushed.
    EXPECT_EQ(info->field("force") != nullptr, e.name != "Yaderka");
    EXPECT_EQ(p->force, e.name == "Nozh" ? 0.0025f : e.name == "Yaderka" ? 0.0f : 100.0f);
  }
  // The set drops duplicates, so 52 also proves that no name was listed twice.
  EXPECT_EQ(names.size(), 52u);
}

}  // namespace
}  // namespace horde::test
