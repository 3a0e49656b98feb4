// Every horizontal drive on the ground: a body with the default collider standing on a floor
// with the default collider moves at exactly the drive's speed, measured as distance over time,
// whatever the frame rate. Nothing on the horizontal axis slows it down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics.h"
#include "support/row_name.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

struct Drive {
  const char* name;
  const char* behaviour;  // the drive on the walker, as a component text
  float speed;            // signed: what the walker's x must change by per second
  float fps;
};

// A long floor whose top is y = 0, a walker of the levels' size standing on it, and a marker
// tagged "Player" far to the right for the pursuit to run at.
// `friction`: a collider field given to both the floor and the walker, or none.
std::string ground(const std::string& drive, const std::string& friction = "") {
  return sceneJson(
      {.gravity = Vec2{0, -25},
       .objects = {
           R"({"name":"Floor","layer":"Ground","position":[0,-1],)"
           R"("components":[{"class":"BoxCollider","size":[400,2])" +
               friction + "}]}",
           R"({"name":"Walker","position":[0,0.9],"components":[)"
           R"({"class":"Body","mass":1,"fixedRotation":true},{"class":"BoxCollider","size":[0.8,1.8])" +
               friction + "}," + drive + R"(],"children":[{"name":"Feet","position":[0,-0.9]}]})",
           R"({"name":"Goal","tag":"Player","position":[190,0.9]})"}});
}

const char* kPhone =
    R"({"class":"Phone","jumpForce":11,"horizontalspeed":4,"groundCheck":"Walker/Feet",)"
    R"("layerGround":["Ground"]})";
const char* kWalker = R"({"class":"emoji","speed":2})";
const char* kRunner =
    R"({"class":"ZombieController","player":"Goal","speed":1.2,"agroDistance":500})";
const char* kSlowRunner =
    R"({"class":"ZombieController","player":"Goal","speed":1.0,"agroDistance":500})";

class DriveSpeed : public ::testing::TestWithParam<Drive> {};

TEST_P(DriveSpeed, DistanceOverTimeIsTheSpeed) {
  const Drive& d = GetParam();
  TestWorld t({ground(d.behaviour)});
  t.start();
  const float dt = 1 / d.fps;
  if (d.behaviour == kPhone) t.call("Walker", "Phone.RightButtonDown");
  t.axis("Horizontal", -1);
  t.seconds(1, dt);  // settled on the floor and running
  const float x0 = t.object("Walker").position().x;
  const float seconds = 10;
  t.seconds(seconds, dt);
  const float measured = (t.object("Walker").position().x - x0) / seconds;
  // One physics step more or less in the window is 0.2 % of the distance.
  EXPECT_NEAR(measured, d.speed, 0.005f * std::abs(d.speed));
  EXPECT_NEAR(t.get<Body>("Walker").velocity().x, d.speed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveSpeed,
    ::testing::Values(Drive{"Phone50", kPhone, 4, 50}, Drive{"Phone60", kPhone, 4, 60},
                      Drive{"Emoji50", kWalker, -2, 50}, Drive{"Emoji60", kWalker, -2, 60},
                      Drive{"Pursuit50", kRunner, 1.2f, 50}, Drive{"Pursuit60", kRunner, 1.2f, 60},
                      Drive{"SlowPursuit50", kSlowRunner, 1, 50},
                      Drive{"SlowPursuit60", kSlowRunner, 1, 60}),
    RowName());

// Friction stays available to the level data: on surfaces that both have some, the drive is
// held back.
TEST(DriveSpeed, FrictionIsWhereTheLevelDataSetsIt) {
  TestWorld t({ground(kPhone, R"(,"friction":0.4)")});
  t.start();
  t.call("Walker", "Phone.RightButtonDown");
  t.seconds(1);
  const float x0 = t.object("Walker").position().x;
  t.seconds(10);
  EXPECT_LT((t.object("Walker").position().x - x0) / 10, 3.95f);
}

}  // namespace
}  // namespace horde::test
