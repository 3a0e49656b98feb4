// The player's health pools, the contact sources that hurt and heal them,
// and the bars that follow them, in small running worlds.
#include "game/combat/player_health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/combat/zombie_health.h"
#include "game/progress/counter_events.h"
#include "support/event_count.h"
#include "support/row_name.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Builds small levels as JSON text, runs them mostly one physics step per frame, and reads back
// pools, sliders, stored values and the active scene. The string builders compose: a resting body
// over a floor keeps a contact alive step after step, and a pool is one more component in the
// list. Health and events change inside a hit, while a removal or a scene load shows only once the
// frame has run, so the tests read a dying pool before that frame and look for missing objects
// after it.
constexpr float kStep = 0.02f;  // one physics step per frame

// `objects` and `templates`: comma-separated lists.
std::string scene(const std::string& objects, const std::string& templates = "") {
  // Gravity presses a body onto its floor, so a contact made in the first step lasts through the
  // later ones.
  return sceneJson({.gravity = Vec2{0, -10}, .objects = {objects}, .templates = {templates}});
}
// A small scene with a name, to be loaded by index.
std::string plain(const std::string& name) { return sceneJson({.name = name}); }

// A 1x1 body resting on the top of y = 0.
std::string restingBody(const std::string& name, const std::string& tag,
                        const std::string& components) {
  // The centre at 0.5 and a half height of 0.5 put the underside exactly at 0, so the body touches
  // its floor in the first step instead of falling to it. `components` comes without a leading
  // comma, and an empty string must add none, or the JSON list would end in a stray one.
  return R"({"name":")" + name + R"(","tag":")" + tag +
         R"(","position":[0,0.5],"components":[{"class":"Body","fixedRotation":true},)" +
         R"({"class":"BoxCollider","size":[1,1]})" + (components.empty() ? "" : ",") + components +
         "]}";
}
// A static floor whose top is y = 0, carrying `components`.
std::string floorWith(const std::string& name, const std::string& components) {
  // It has no Body, so it stays put. Centre -0.5 plus half the height of 1 puts the top at 0,
  // where restingBody stands.
  return R"({"name":")" + name + R"(","position":[0,-0.5],"components":[)" +
         R"({"class":"BoxCollider","size":[10,1]})" + (components.empty() ? "" : ",") + components +
         "]}";
}
// Health may be given above the maximum: the table of pool rules starts some pools at 150 of 100
// to see when the bound is applied.
std::string pool(const std::string& cls, int health, int maxHealth) {
  return R"({"class":")" + cls + R"(","health":)" + std::to_string(health) + R"(,"maxHealth":)" +
         std::to_string(maxHealth) + "}";
}

// Returns the shared base, so one test body can read different pool classes. Use the reference
// only while its owner is still in the world.
HealthPool& poolOf(TestWorld& t, const std::string& path, const std::string& cls) {
  return t.as<HealthPool>(path, cls);
}

// --------------------------------------------------------------- sources

// The members that act on every physics step of a contact, and the tag
// test, case included.
struct StaySource {
  const char* name;
  const char* source;      // the source component
  // A trigger holds nothing up, so these rows also need a plain floor under the target.
  bool trigger;            // its collider is a trigger
  const char* targetTag;   // tag of the touched object
  const char* targetPool;  // pool class on the touched object
  int expectedLoss;        // after 50 steps
};

class StaySources : public ::testing::TestWithParam<StaySource> {};

// The sources are given no amount, so their default of 1 is at work: 50 steps cost 50 of 100
// health, which leaves the target alive to be read at the end. A source acting only when the
// contact begins would take 1.
TEST_P(StaySources, TakeTheirAmountEveryStepFromTheMatchingPool) {
  const StaySource& c = GetParam();
  std::string source = c.source;
  std::string objects = restingBody("Target", c.targetTag, pool(c.targetPool, 100, 100));
  if (c.trigger) {
    objects += "," + floorWith("Floor", "");
    // The 2x2 trigger is centred on the 1x1 target and encloses it from the first step on.
    objects += R"(,{"name":"Source","position":[0,0.5],"components":[)"
               R"({"class":"BoxCollider","size":[2,2],"isTrigger":true},{"class":")" +
               source + R"("}]})";
  } else {
    // Damage has to be told its tag; DamageArrow brings its own.
    objects += "," + floorWith("Source", source == "Damage"
                                             ? R"({"class":"Damage","collisionTag":"Player"})"
                                             : R"({"class":")" + source + R"("})");
  }
  TestWorld t({scene(objects)});
  t.start();
  t.frames(50, kStep);
  EXPECT_EQ(poolOf(t, "Target", c.targetPool).health, 100 - c.expectedLoss);
}

// The rows come in pairs that differ in one thing, the tag or, in the last pair, the pool class.
// DamageArrow and DamageRadiationArrow answer to opposite tags, so swapping the two spellings
// breaks four rows.
INSTANTIATE_TEST_SUITE_P(
    Members, StaySources,
    ::testing::Values(
        StaySource{"DamageHurtsTagPlayer", "Damage", false, "Player", "Health", 50},
        StaySource{"DamageSparesTagLowerCasePlayer", "Damage", false, "player", "Health", 0},
        StaySource{"DamageArrowHurtsTagArrow", "DamageArrow", false, "Arrow", "ArrowHealth", 50},
        StaySource{"DamageArrowSparesTagArroq", "DamageArrow", false, "Arroq", "ArrowHealth", 0},
        StaySource{"RadiationArrowHurtsTagArroq", "DamageRadiationArrow", true, "Arroq",
                   "ArrowHealth", 50},
        StaySource{"RadiationArrowSparesTagArrow", "DamageRadiationArrow", true, "Arrow",
                   "ArrowHealth", 0},
        StaySource{"RadiationHurtsHealth", "RadiationDamage", true, "Player", "Health", 50},
        StaySource{"RadiationSparesHealthS", "RadiationDamage", true, "Player", "HealthS", 0}),
    RowName());

// The player spans -0.5 to 0.5 and the side boxes end exactly there, so both contacts begin in the
// first step. Health goes 1, 0, -1, and a hit at or below zero runs the death again.
TEST(PlayerHealth, TwoContactsInOneStepAtOneHealthCountTwoDeaths) {
  std::string objects =
      restingBody("Player", "Player", pool("Health", 1, 100)) + "," + floorWith("Floor", "") +
      R"(,{"name":"Left","position":[-0.9,0.5],"components":[{"class":"BoxCollider","size":[0.8,1]},)"
      R"({"class":"Damage","collisionTag":"Player"}]})"
      R"(,{"name":"Right","position":[0.9,0.5],"components":[{"class":"BoxCollider","size":[0.8,1]},)"
      R"({"class":"Damage","collisionTag":"Player"}]})"
      R"(,{"name":"Deaths","components":[{"class":"Label"},{"class":"DieCounter"}]})";
  // A death of Health loads build index 2, so a scene must stand at index 1 to put "Defeat" in its
  // place.
  TestWorld t({scene(objects), plain("Menu"), plain("Defeat")});
  t.start();
  EventCount deaths(HealthEvents::updateDieCounter);
  t.frame(kStep);
  EXPECT_EQ(deaths.total, 2) << "the player asked to be destroyed still meets the second";
  // Both deaths ask for the same scene, so two requests still end in one switch to index 2.
  EXPECT_EQ(t.world().scenes().requestCount(), 2);
  EXPECT_EQ(t.world().scenes().activeIndex(), 2);
  EXPECT_EQ(t.prefs().readInt("Die"), 2) << "both counted by the DieCounter, stored as it went";
}

// The heal is added without a bound: 60 + 100 = 160. The bar takes its maximum from the pool,
// replacing the 1 it was made with, and stops at 100.
TEST(PlayerHealth, HealPastTheMaximumShowsAFullBarUntilAHitBoundsIt) {
  std::string objects = restingBody("Player", "Player", pool("Health", 60, 100)) + "," +
                        floorWith("Pack", R"({"class":"Heal","collisionTag":"Player"})") +
                        R"(,{"name":"Bar","components":[{"class":"Slider","maxValue":1},)"
                        R"({"class":"HPbar","slider":"Bar","playerHealth":"Player"}]})";
  TestWorld t({scene(objects)});
  t.start();
  t.frame(kStep);
  Health& health = dynamic_cast<Health&>(poolOf(t, "Player", "Health"));
  EXPECT_EQ(health.health, 160);  // collisionHeal 100, no upper bound
  Slider& bar = t.get<Slider>("Bar");
  EXPECT_EQ(bar.maxValue, 100);
  EXPECT_EQ(bar.value, 100);  // above the maximum: a full bar
  // A second step would heal again, to 260, if the pack were still active.
  t.frame(kStep);
  EXPECT_EQ(t.find("Pack"), nullptr);  // one heal, then gone
  EXPECT_EQ(health.health, 160);
  // The bound comes after the subtraction: 160 - 1 = 159, cut to 100.
  t.callNow("Player", "Health.TakeHit", 1);
  EXPECT_EQ(health.health, 100);
}

// Ten steps of contact cost 35 in all, so the hazard hits once and goes. The hit also creates the
// smoke at the mark and stores the access key, which the next load of the same scene reads to
// remove the cover.
TEST(PlayerHealth, DamageDesertHitsOnceSpawnsAndMarksItsAccessKey) {
  std::string level =
      scene(restingBody("Player", "Player", pool("Health", 100, 100)) + "," +
                floorWith("Hazard", R"({"class":"DamageDesert","collisionTag":"Player",)"
                                    R"("spawnPoint":"Mark","objToSpawn":"#Smoke",)"
                                    R"("objectName":"Desert","block":"Cover"})") +
                R"(,{"name":"Mark","position":[3,4]},{"name":"Cover"})",
            R"({"name":"Smoke"})");
  TestWorld t({level});
  t.start();
  EXPECT_EQ(t.prefs().readInt("DesertAccess"), 0);
  t.frames(10, kStep);
  EXPECT_EQ(poolOf(t, "Player", "Health").health, 65);
  EXPECT_EQ(t.count("Smoke"), 1);
  EXPECT_EQ(t.object("Smoke").position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(t.find("Hazard"), nullptr);
  EXPECT_EQ(t.prefs().readInt("DesertAccess"), 1);
  EXPECT_NE(t.find("Cover"), nullptr);  // shown as done only from the next load

  // Stored values outlive the scene, so reloading index 0 starts the level afresh with the key
  // already at 1.
  t.world().scenes().loadIndex(0);
  t.frame(kStep);
  EXPECT_EQ(t.find("Cover"), nullptr);
  EXPECT_EQ(t.as<Component>("Hazard", "DamageDesert").className(), "DamageDesert");
}

// The delay counts from the first frame, not from the start of the world: 0.02 + 1.5 = 1.52. Frame
// 74 is at 1.48, frame 75 at 1.50 with the ally still there, and frame 76 reaches 1.52.
TEST(PlayerHealth, DamageSoyuznikIsGoneOneAndAHalfSecondsAfterItsFirstFrame) {
  TestWorld t({scene(R"({"name":"Ally","components":[{"class":"DamageSoyuznik"}]})")});
  t.start();
  t.frames(74, kStep);  // first frame at 0.02: due at 1.52
  EXPECT_NE(t.find("Ally"), nullptr);
  t.frame(kStep);
  EXPECT_NE(t.find("Ally"), nullptr);
  t.frame(kStep);
  EXPECT_EQ(t.find("Ally"), nullptr);
}

// Three steps leave 1 - 3 * 0.25 = 0.25 and the fourth gives 0, which kills. Quarters are exact in
// binary, so the floats can be compared for equality. With the tag in lower case nothing is taken.
TEST(PlayerHealth, DamageSoyuznikLowersAZombieEveryStepOfACollision) {
  for (const char* tag : {"Zombie", "zombie"}) {
    SCOPED_TRACE(tag);
    std::string objects = restingBody("Walker", tag, R"({"class":"ZombieHealth","health":1})") +
                          "," + floorWith("Ally", R"({"class":"DamageSoyuznik","damage":0.25})");
    TestWorld t({scene(objects)});
    t.start();
    t.frames(3, kStep);
    bool tagged = std::string(tag) == "Zombie";
    EXPECT_EQ(t.as<ZombieHealthKind>("Walker", "ZombieHealth").health, tagged ? 0.25f : 1.0f);
    t.frame(kStep);
    EXPECT_EQ(t.find("Walker") == nullptr, tagged);  // the fourth step kills it
  }
}

// --------------------------------------------------------------- pools

// Hits and heals called directly, on each pool class.
struct PoolCase {
  const char* name;
  const char* cls;
  int health, maxHealth;
  const char* operation;
  int argument;
  int expectedHealth;
  // Looked at only in rows where the scene stays, since a scene load takes the object away in any
  // case.
  bool removed;
  int loadedScene;  // -1: the scene stays
  // The test adds up the death event and the armor event, so this is the total over both.
  int deaths;       // on the class's event
};

class Pools : public ::testing::TestWithParam<PoolCase> {};

// The order of the checks matters. Health and events are settled inside the call and are read
// first, through a reference to a pool that may be gone after the frame; the removal and the scene
// load are visible only after it.
TEST_P(Pools, ApplyTheirRules) {
  const PoolCase& c = GetParam();
  std::vector<std::string> scenes;
  for (int i = 0; i < 5; ++i) scenes.push_back(plain("Scene" + std::to_string(i)));
  // The level is at build index 4, as the desert level is.
  scenes[4] = scene(R"({"name":"Pool","components":[)" + pool(c.cls, c.health, c.maxHealth) + "]}");
  TestWorld t(scenes);
  t.start(4);
  EventCount dieCount(HealthEvents::updateDieCounter);
  EventCount armorCount(ArrowHealthEvents::updateArmorCounter);
  HealthPool& p = poolOf(t, "Pool", c.cls);
  t.callNow("Pool", std::string(c.cls) + "." + c.operation, c.argument);
  EXPECT_EQ(p.health, c.expectedHealth);
  EXPECT_EQ(dieCount.total + armorCount.total, c.deaths);
  t.frame();
  EXPECT_EQ(t.world().scenes().activeIndex(), c.loadedScene < 0 ? 4 : c.loadedScene);
  if (c.loadedScene < 0) {
    EXPECT_EQ(t.find("Pool") == nullptr, c.removed);
  }
}

// SetHealth adds its argument: from 90 with 50, Health goes to 140, while HealthS and HealthDesert
// stop at 100. On a hit it is Health and ArrowHealth that apply the bound: 150 - 1 gives them 100,
// but HealthS keeps 149. There is no lower bound either, as 1 - 3 = -2 shows.
INSTANTIATE_TEST_SUITE_P(
    Rules, Pools,
    ::testing::Values(
        PoolCase{"BoundAppliedAfterAHit", "Health", 150, 100, "TakeHit", 1, 100, false, -1, 0},
        PoolCase{"ExactlyZeroIsADeath", "Health", 5, 100, "TakeHit", 5, 0, true, 2, 1},
        PoolCase{"SetHealthHasNoBound", "Health", 90, 100, "SetHealth", 50, 140, false, -1, 0},
        PoolCase{"ArrowBoundAfterAHit", "ArrowHealth", 150, 100, "TakeHit", 1, 100, false, -1, 0},
        PoolCase{"ArrowDeathIsCounted", "ArrowHealth", 1, 100, "TakeHit", 3, -2, true, -1, 1},
        PoolCase{"HealthSHasNoBoundOnHits", "HealthS", 150, 100, "TakeHit", 1, 149, false, -1, 0},
        PoolCase{"HealthSSetHealthStopsAtMax", "HealthS", 90, 100, "SetHealth", 50, 100, false, -1,
                 0},
        PoolCase{"HealthSAtZeroOnlyGoes", "HealthS", 1, 100, "TakeHit", 1, 0, true, -1, 0},
        PoolCase{"HealthDesertLeadsTwoBack", "HealthDesert", 1, 100, "TakeHit", 1, 0, true, 2, 0},
        PoolCase{"HealthDesertSetHealthStopsAtMax", "HealthDesert", 90, 100, "SetHealth", 50, 100,
                 false, -1, 0}),
    RowName());

// Both calls come between two frames, so the target is still there for the second. Health goes 1,
// 0, -1, and each hit that ends at or below zero counts and creates a zombie at the spot. The
// slider reaches down to -5, which leaves room to show the -1.
TEST(ArrowHealth, TwoHitsAtZeroBeforeTheFrameEndsCountTwiceAndMakeTwoZombies) {
  std::string level = scene(
      R"({"name":"Target","components":[{"class":"ArrowHealth","health":1,"maxHealth":5,)"
      R"("SpawnPos":"Target/Spot","Zombie":"#Walker"}],"children":[{"name":"Spot","position":[2,0]}]},)"
      R"({"name":"Bar","components":[{"class":"Slider","minValue":-5,"maxValue":1},)"
      R"({"class":"HpBarArrow","slider":"Bar","playerHealthArrow":"Target"}]})",
      R"({"name":"Walker"})");
  TestWorld t({level});
  t.start();
  // The bar is filled in during a frame, so one has to run before its first value is read.
  t.frame();
  EXPECT_EQ(t.get<Slider>("Bar").value, 1);
  EventCount armor(ArrowHealthEvents::updateArmorCounter);
  t.callNow("Target", "ArrowHealth.TakeHit", 1);
  t.callNow("Target", "ArrowHealth.TakeHit", 1);
  EXPECT_EQ(armor.total, 2);
  EXPECT_EQ(t.count("Walker"), 2);
  EXPECT_EQ(t.object("Walker").position(), (Vec3{2, 0, 0}));
  t.frame();
  EXPECT_EQ(t.find("Target"), nullptr);
  EXPECT_EQ(t.get<Slider>("Bar").value, -1);  // shown in the frame before it went
  // With its target gone the bar has nothing to read; further frames must neither fail nor reset
  // it.
  t.frames(3);
  EXPECT_EQ(t.get<Slider>("Bar").value, -1);  // the bar keeps the last value it showed
}

}  // namespace
}  // namespace horde::test
