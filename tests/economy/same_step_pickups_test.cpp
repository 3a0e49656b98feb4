// Pickups and the sources that remove themselves on a contact: every contact
// that begins in the same physics step still counts, and a pickup taken in
// a step is still there for the rest of the frame's queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics.h"
#include "event_log.h"
#include "game/combat/player_health.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// A 1x1 body without gravity at x, tagged `tag`, carrying `pool`.
std::string toucher(const std::string& name, float x, const std::string& tag,
                    const std::string& pool) {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":[)" + num(x) +
         R"(,0],"components":[{"class":"Body","gravityScale":0,"fixedRotation":true},)"
         R"({"class":"BoxCollider","size":[1,1]},)" +
         pool + "]}";
}
std::string pool(const std::string& cls, int health) {
  return R"({"class":")" + cls + R"(","health":)" + std::to_string(health) + R"(,"maxHealth":100})";
}

TEST(SameStepPickups, TwoPlayersTouchingOnePickupInOneStepBothCollectIt) {
  struct Case {
    const char* cls;
    const char* name;
    Raised raised;
    int healthAfter;  // of each player, from 50
  };
  const Case cases[] = {
      {"Bonus", "coin", {{"coins", 1}, {"stata", 1}, {"coins", 1}, {"stata", 1}}, 50},
      {"Bonus", "Diamond", {{"diamonds", 1}, {"diamonds", 1}}, 50},
      {"Bonus", "Health", {}, 150},
      {"coin", "coinTwo", {{"coinOwn", 2}, {"coinOwn", 2}}, 50},
      {"ExBonus", "egg", {{"eggs", 1}, {"eggs", 1}}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " \"" + c.name + "\"");
    std::string pickup =
        R"({"name":"Pickup","components":[{"class":"BoxCollider","isTrigger":true,"size":[1,1]},)"
        R"({"class":")" +
        std::string(c.cls) + R"(","bonusName":")" + c.name + R"("}]})";
    TestWorld t(
        {sceneJson({.objects = {toucher("One", -0.9f, "Player", pool("Health", 50)),
                                toucher("Two", 0.9f, "Player", pool("Health", 50)), pickup}})});
    EventLog log;
    t.start();
    t.frame(kStep);
    EXPECT_EQ(log.raised, c.raised);
    EXPECT_EQ(t.as<HealthPool>("One", "Health").health, c.healthAfter);
    EXPECT_EQ(t.as<HealthPool>("Two", "Health").health, c.healthAfter);
    EXPECT_EQ(t.find("Pickup"), nullptr);
  }
}

// A source that goes after its first contact, touched by two targets whose
// collisions begin in the same step: each target gets its hit or heal.
TEST(SameStepPickups, ASourceThatRemovesItselfActsOnBothContactsOfTheStep) {
  struct Case {
    const char* name;
    std::string source;
    const char* tag;
    const char* poolClass;
    int healthAfter;  // from 100
    int smoke;        // objects it spawned
  };
  const std::string spawns = R"("spawnPoint":"Mark","objToSpawn":"#Smoke")";
  const Case cases[] = {
      {"Heal", R"({"class":"Heal","collisionTag":"Player"})", "Player", "Health", 200, 0},
      {"DamageDesert",
       R"({"class":"DamageDesert","collisionTag":"Player","objectName":"Desert",)" + spawns + "}",
       "Player", "Health", 65, 2},
      {"ArrowDamageDesert",
       R"({"class":"ArrowDamageDesert","collisionTag":"Arrow",)" + spawns + "}", "Arrow",
       "ArrowHealth", 65, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source =
        R"({"name":"Source","components":[{"class":"BoxCollider","size":[1,1]},)" + c.source + "]}";
    TestWorld t({sceneJson({.objects = {toucher("One", -0.95f, c.tag, pool(c.poolClass, 100)),
                                        toucher("Two", 0.95f, c.tag, pool(c.poolClass, 100)),
                                        source, R"({"name":"Mark","position":[0,3]})"},
                            .templates = {R"({"name":"Smoke"})"}})});
    t.start();
    t.frame(kStep);
    EXPECT_EQ(t.as<HealthPool>("One", c.poolClass).health, c.healthAfter);
    EXPECT_EQ(t.as<HealthPool>("Two", c.poolClass).health, c.healthAfter);
    EXPECT_EQ(t.count("Smoke"), c.smoke);
    EXPECT_EQ(t.find("Source"), nullptr);
  }
}

// A pad on the ground layer that is a pickup: the player takes it in a
// physics step, and the Space jump tested after the steps of that frame
// still stands on it; a frame later it is gone. At 10 fps a frame holds five
// steps, so the pad is out of the later ones, yet still there to be found.
TEST(SameStepPickups, APadTakenInAStepIsStillGroundForTheRestOfTheFrame) {
  struct Case {
    const char* name;
    std::string behaviour;
    float jumpSpeed;
  };
  const Case cases[] = {
      {"jump",
       R"({"class":"jump","groundCheck":"Player/Feet","whatIsGround":["Ground"],"radiusGroundCheck":0.1})",
       13},
      {"Ground", R"({"class":"Ground"})", 5},
  };
  for (const Case& c : cases) {
    for (int fps : {50, 10}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " fps");
      std::string player =
          R"({"name":"Player","tag":"Player","layer":"Player","position":[0,0.5],"components":[)"
          R"({"class":"Body","gravityScale":0,"fixedRotation":true},{"class":"BoxCollider","size":[1,1]},)" +
          c.behaviour + R"(],"children":[{"name":"Feet","position":[0,-0.5]}]})";
      std::string pad = R"({"name":"Pad","layer":"Ground","position":[0,-0.5],"components":[)"
                        R"({"class":"BoxCollider","isTrigger":true,"size":[4,1.2]},)"
                        R"({"class":"Bonus","bonusName":"coin"}]})";
      TestWorld t({sceneJson({.gravity = Vec2{0, 0}, .objects = {player, pad}})});
      EventLog log;
      t.start();
      t.key("Space");
      t.frame(1.0f / static_cast<float>(fps));
      EXPECT_EQ(log.raised, (Raised{{"coins", 1}, {"stata", 1}})) << "taken in this frame";
      EXPECT_EQ(t.find("Pad"), nullptr);
      EXPECT_EQ(t.get<Body>("Player").velocity().y, c.jumpSpeed);

      t.get<Body>("Player").setVelocity({0, 0});
      t.key("Space");
      t.frame(1.0f / static_cast<float>(fps));
      EXPECT_EQ(t.get<Body>("Player").velocity().y, 0) << "no ground once the pad is gone";
    }
  }
}

}  // namespace
}  // namespace horde::test
