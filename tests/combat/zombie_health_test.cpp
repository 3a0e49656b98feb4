// Zombie health kinds: the damage rule in single precision, the deaths and
// their drops, the kill event, the contact rules, the player holder's load.
#include "game/combat/zombie_health.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/progress/counter_events.h"
#include "support/event_count.h"
#include "support/row_name.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

// Damages zombies by direct calls, by flying projectiles and by contact, then checks when they die
// and what the death leaves behind. A hit that brings health to 0 or below creates the drops and
// asks for the removal inside the call, and the basic kind also raises the kill event; the object
// itself goes once the frame has run. Tests that make no frame can therefore still read a dead
// zombie, while the others look for it by name afterwards.
ZombieHealthKind& health(TestWorld& t, const std::string& path, const std::string& cls) {
  return t.as<ZombieHealthKind>(path, cls);
}

// How many hits of one damage a zombie takes before it dies, as single
// precision makes it (the remainders are just below or just above 0).
struct HitCount {
  // The kind is used with its default health, since neither test sets one.
  const char* zombie;
  const char* projectile;  // a projectile class of that damage
  // Has to equal the default damage of the projectile class, because one test passes this number
  // and the other lets the projectile deal its own.
  float damage;
  // The zombie must survive one hit less than this and die at exactly this one.
  int hits;
};

const HitCount kHitCounts[] = {
    {"ZombieHealth", "ShotFive", 0.1f, 10},     {"ZombieGiant", "Giant", 0.06f, 51},
    {"ZombieGiant", "GiantFive", 0.1f, 31},     {"ZombieRock", "RockFive", 0.1f, 51},
    {"ZombieStarsh", "StarshThree", 0.08f, 25}, {"ZombieBloxa", "Bloxa", 0.06f, 9},
    {"ZombieBloxa", "BloxaSeven", 0.12f, 5},    {"ZombieBloxa", "BloxaEight", 0.13f, 4},
    {"ZombieSpeed", "Speed", 0.06f, 9},         {"ZombieSpeed", "SpeedSeven", 0.12f, 5},
    {"ZombieSpeed", "SpeedEight", 0.13f, 4},
};

class HitCounts : public ::testing::TestWithParam<HitCount> {};

// No frame runs between the hits, so the zombie stays in the world and both references hold even
// after its death; the removal request is what tells that it died.
TEST_P(HitCounts, ThroughTheDamageOperation) {
  const HitCount& c = GetParam();
  TestWorld t({level({zombie("Z", c.zombie, 0)})});
  t.start();
  ZombieHealthKind& z = health(t, "Z", c.zombie);
  SceneObject& object = t.object("Z");
  for (int hit = 1; hit < c.hits; ++hit) {
    z.takeDamage(c.damage);
    ASSERT_FALSE(object.destroyRequested()) << "died at hit " << hit << ", health " << z.health;
  }
  z.takeDamage(c.damage);
  EXPECT_TRUE(object.destroyRequested()) << "alive after hit " << c.hits << ", health " << z.health;
}

// Shows that the count is the same when contacts deliver the damage. One shot at a time is copied
// from the template to x = -2, and the next starts only when the last is gone, so two hits never
// share a step.
TEST_P(HitCounts, ThroughProjectilesFlyingIntoTheZombie) {
  const HitCount& c = GetParam();
  TestWorld t({level({zombie("Z", c.zombie, 0)}, {projectile("Bullet", c.projectile, 0, 20)})});
  t.start();
  ObjectRef bullet(t.world().findByPath("#Bullet"));
  for (int hit = 1; hit <= c.hits; ++hit) {
    ASSERT_NE(t.find("Z"), nullptr) << "gone before hit " << hit;
    SceneObject* shot = t.world().copy(bullet, {-2, 0, 0});
    ObjectRef flying(shot);
    // A shot disappears when it hits, which empties the reference and ends the loop. The limit of
    // 30 frames turns a miss into a failure instead of an endless run.
    for (int f = 0; f < 30 && flying.get(); ++f) t.frame();
    ASSERT_EQ(flying.get(), nullptr) << "shot " << hit << " never hit";
  }
  EXPECT_EQ(t.find("Z"), nullptr) << "alive after " << c.hits << " hits";
}

// Kinds occur in several rows, so the projectile is needed to keep the test names unique.
INSTANTIATE_TEST_SUITE_P(Table, HitCounts, ::testing::ValuesIn(kHitCounts), [](const auto& info) {
  return std::string(info.param.zombie) + "_" + info.param.projectile;
});

TEST(ZombieHealthRule, ExactlyZeroKillsNotANumberDoesNotAndNegativeHeals) {
  TestWorld t({level({zombie("A", "ZombieHealth", 0), zombie("B", "ZombieRock", 5),
                      zombie("C", "ZombieHealth", 10)})});
  t.start();
  auto& a = health(t, "A", "ZombieHealth");
  a.takeDamage(0.25f);
  a.takeDamage(0.75f);
  EXPECT_EQ(a.health, 0.0f);
  EXPECT_TRUE(t.object("A").destroyRequested());

  auto& b = health(t, "B", "ZombieRock");
  b.takeDamage(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(b.health));
  EXPECT_FALSE(t.object("B").destroyRequested());

  auto& c = health(t, "C", "ZombieHealth");
  c.takeDamage(-2);
  EXPECT_EQ(c.health, 3.0f);
  c.takeDamage(3);
  EXPECT_TRUE(t.object("C").destroyRequested());
}

// The third drop is created before the second, and the order is part of what is checked. The event
// comes last, when the drops exist and the removal has been asked for.
TEST(ZombieHealthDeath, BasicZombieDropsFirstThirdSecondThenIsRemovedAndCountedOnce) {
  TestWorld t({level({zombie("Z", "ZombieHealth", 0, drops("Z", 3))},
                     markerTemplates({"D1", "D2", "D3"}))});
  t.start();
  EventCount kills(ZombieHealthEvents::updateZombCounter);
  std::vector<std::string> seenAtRaise;
  // Runs inside takeDamage, so it sees the world as a listener to the kill event would.
  kills.onRaise = [&] {
    seenAtRaise = created(t.world(), {"D1", "D2", "D3"});
    EXPECT_TRUE(t.object("Z").destroyRequested());
  };
  health(t, "Z", "ZombieHealth").takeDamage(1);
  EXPECT_EQ(kills.raises, 1);
  EXPECT_EQ(kills.total, 1);
  EXPECT_EQ(seenAtRaise, (std::vector<std::string>{"D1", "D3", "D2"}));
  // The swapped order does not swap the places: D3 still lands on the third point and D2 on the
  // second.
  EXPECT_EQ(t.object("D3").position(), (Vec3{3, 1, 0}));
  EXPECT_EQ(t.object("D2").position(), (Vec3{2, 1, 0}));
  t.frame();
  EXPECT_EQ(t.find("Z"), nullptr);
  EXPECT_EQ(t.count("D1") + t.count("D2") + t.count("D3"), 3);
}

// 100 is more than any of these kinds has, so one hit kills. Their two drops come in plain order,
// and the kill event stays silent.
TEST(ZombieHealthDeath, SpecialKindsDropTwoAndRaiseNothing) {
  for (const char* cls :
       {"ZombieBloxa", "ZombieGiant", "ZombieRock", "ZombieSpeed", "ZombieStarsh"}) {
    SCOPED_TRACE(cls);
    TestWorld t({level({zombie("Z", cls, 0, drops("Z", 2))}, markerTemplates({"D1", "D2"}))});
    t.start();
    EventCount kills(ZombieHealthEvents::updateZombCounter);
    health(t, "Z", cls).takeDamage(100);
    t.frame();
    EXPECT_EQ(t.find("Z"), nullptr);
    EXPECT_EQ(created(t.world(), {"D1", "D2"}), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(t.object("D1").position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(kills.raises, 0);
  }
}

// None of the four has a complete pair of drop and point, and a death must still end in removal.
// GiantHp takes its damage through an operation called Driake. Two hits of 0.5 on Speedhp show it
// surviving the first and dying at the second.
TEST(ZombieHealthDeath, MissingDropsAndNoListenerStillRemoveTheZombie) {
  TestWorld t({level(
      {zombie("Z", "ZombieHealth", 0, R"("objToSpawn":"#D1")"), zombie("Two", "ZombieHealthTwo", 5),
       zombie("G", "GiantHp", 10), zombie("S", "Speedhp", 15)},
      markerTemplates({"D1"}))});
  t.start();
  health(t, "Z", "ZombieHealth").takeDamage(1);  // no kill statistic listens
  health(t, "Two", "ZombieHealthTwo").takeDamage(1);
  t.callNow("G", "GiantHp.Driake", 1);
  t.callNow("S", "Speedhp.TakeDamage", 0.5);
  EXPECT_FALSE(t.object("S").destroyRequested());
  t.callNow("S", "Speedhp.TakeDamage", 0.5);
  t.frame();
  for (const char* gone : {"Z", "Two", "G", "S"}) EXPECT_EQ(t.find(gone), nullptr) << gone;
  EXPECT_EQ(t.count("D1"), 0) << "a drop without its point is skipped";
}

TEST(ZombieHealthDeath, TwoHitsInOneStepDieTwiceAndOneShotHitsTwoZombies) {
  // Both shots overlap the zombie from the start: their contacts begin in
  // the same physics step, and a destruction asked for in a step takes
  // effect after it.
  std::string shotFields = R"("damage":1)";
  // The second group stands at x = 20, out of reach of the first. "Both" at 20.3 overlaps its
  // neighbours at 20 and 20.6. Only Z has drops, so the list of created objects tells of its
  // deaths alone: three drops, twice.
  TestWorld t({level(
      {zombie("Z", "ZombieHealth", 0, drops("Z", 3)), projectile("ShotA", "Shot", 0, 0, shotFields),
       projectile("ShotB", "Shot", 0.2f, 0, shotFields), zombie("Left", "ZombieHealth", 20),
       zombie("Right", "ZombieHealth", 20.6f), projectile("Both", "Shot", 20.3f, 0, shotFields)},
      markerTemplates({"D1", "D2", "D3"}))});
  t.start();
  EventCount kills(ZombieHealthEvents::updateZombCounter);
  t.frames(2);  // the first physics step runs in the second frame
  EXPECT_EQ(kills.raises, 4) << "twice for Z, once each for Left and Right";
  EXPECT_EQ(created(t.world(), {"D1", "D2", "D3"}),
            (std::vector<std::string>{"D1", "D3", "D2", "D1", "D3", "D2"}));
  for (const char* gone : {"Z", "ShotA", "ShotB", "Left", "Right", "Both"})
    EXPECT_EQ(t.find(gone), nullptr) << gone;
}

// The contact rules: a tag or a name on the touched object, and the class
// that is damaged there; the owner of the rule is never hurt by it.
struct ContactCase {
  const char* name;
  // The zombie kind whose contact rule is tried; its object is named "Attacker" and tagged
  // "Zombie", which matches no rule in the table.
  const char* attacker;
  const char* victimTag;
  const char* victimName;
  // The health class on the touched object. It can differ from the attacker's: ZombieSpeed hurts a
  // ZombieGiant but not another ZombieSpeed.
  const char* victimClass;
  bool victimDies;
};

class ContactRules : public ::testing::TestWithParam<ContactCase> {};

// Two 1x1 boxes half a width apart overlap from the start, and without gravity the victim stays
// there. The attacker is a trigger, so the contact pushes nothing away.
TEST_P(ContactRules, HurtTheNamedClassOfAMatchingObject) {
  const ContactCase& c = GetParam();
  std::string victim = R"({"name":")" + std::string(c.victimName) + R"(","tag":")" + c.victimTag +
                       R"(","position":[0.5,0],"components":[{"class":"Body","gravityScale":0},)"
                       R"({"class":"BoxCollider","size":[1,1]},{"class":")" +
                       c.victimClass + R"("}]})";
  std::string attacker =
      R"({"name":"Attacker","tag":"Zombie","components":[{"class":"Body","bodyType":"kinematic"},)"
      R"({"class":"BoxCollider","size":[1,1],"isTrigger":true},{"class":")" +
      std::string(c.attacker) + R"("}]})";
  TestWorld t({level({attacker, victim})});
  t.start();
  EventCount kills(ZombieHealthEvents::updateZombCounter);
  t.frames(3);
  EXPECT_EQ(t.find(c.victimName) == nullptr, c.victimDies);
  // Many victims carry a health class with a rule of its own, so the attacker is checked as well:
  // it must come out unhurt.
  ASSERT_NE(t.find("Attacker"), nullptr);
  EXPECT_FALSE(t.object("Attacker").destroyRequested());
  // Of the victims' classes, ZombieHealth alone raises the kill event when it dies.
  bool basicDied = c.victimDies && std::string(c.victimClass) == "ZombieHealth";
  EXPECT_EQ(kills.raises, basicDied ? 1 : 0);
}

// The first four rows go by tag and the rest by name, case included both times: ZombieHealth wants
// "player" and ZombieHealthTwo "Player", while "Human" is not "human". The rows where the name
// fits but the class does not show that both conditions must hold.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactRules,
    ::testing::Values(
        ContactCase{"BasicHurtsTagLowerCasePlayer", "ZombieHealth", "player", "V", "ZombieHealth",
                    true},
        ContactCase{"BasicSparesTagPlayer", "ZombieHealth", "Player", "V", "ZombieHealth", false},
        ContactCase{"TwoHurtsTagPlayer", "ZombieHealthTwo", "Player", "V", "ZombieHealthTwo", true},
        ContactCase{"TwoSparesTagLowerCasePlayer", "ZombieHealthTwo", "player", "V",
                    "ZombieHealthTwo", false},
        ContactCase{"SpeedHurtsAGiantNamedHuman", "ZombieSpeed", "Untagged", "human", "ZombieGiant",
                    true},
        ContactCase{"SpeedSparesASpeedNamedHuman", "ZombieSpeed", "Untagged", "human",
                    "ZombieSpeed", false},
        ContactCase{"GiantSparesCapitalHuman", "ZombieGiant", "Untagged", "Human", "ZombieGiant",
                    false},
        ContactCase{"StarshHurtsAStarshNamedHuman", "ZombieStarsh", "Untagged", "human",
                    "ZombieStarsh", true},
        ContactCase{"RockSparesABloxaNamedHuman", "ZombieRock", "Untagged", "human", "ZombieBloxa",
                    false}),
    RowName());

// 2 - 1.5 leaves 0.5 and the scene stays; the next 0.5 gives exactly 0 and loads index 0. Starting
// at index 1 makes that switch visible. Nothing is written to the stored values on the way.
TEST(PlayerHealthHolder, LoadsTheFirstSceneWhenDamageReachesItsHealth) {
  TestWorld t({R"({"name":"Menu","objects":[]})",
               level({R"({"name":"Holder","components":[{"class":"PlayerHealth","health":2}]})"})});
  t.start(1);
  t.callNow("Holder", "PlayerHealth.TakeDamage", 1.5);
  t.frame();
  EXPECT_EQ(t.world().scenes().activeIndex(), 1);
  EXPECT_EQ(health(t, "Holder", "PlayerHealth").health, 0.5f);
  t.callNow("Holder", "PlayerHealth.TakeDamage", 0.5);
  t.frame();
  EXPECT_EQ(t.world().scenes().activeIndex(), 0);
  EXPECT_TRUE(t.prefs().entries().empty());
}

}  // namespace
}  // namespace horde::test
