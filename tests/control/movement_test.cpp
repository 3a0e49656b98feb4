// Touch-button running and jumping (Phone) and the Space-key jumps (jump,
// Ground), on bodies in small running worlds.
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/physics.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Builds small worlds around one player and checks the velocity that the control behaviours give
// its body. scene, floorOn and player assemble the JSON; a test then starts the world, steps it in
// frames of this length, sends a button operation or a key, and reads the body. Where gravity is
// zero, any vertical speed after a key press comes from the jump alone. Operations sent with call
// are checked after the next frame, those sent with callNow straight away.
constexpr float kStep = 0.02f;  // one physics step per frame

// `objects`: a comma-separated list.
std::string scene(float gravity, const std::string& objects) {
  return sceneJson({.gravity = Vec2{0, gravity}, .objects = {objects}});
}
// A static floor whose top is y = 0.
std::string floorOn(const std::string& layer) {
  // The box is 1 high and centred at -0.5, which puts its top at -0.5 + 0.5 = 0. It reaches from x
  // = -20 to 20 and has no Body, so nothing moves it.
  return R"({"name":"Floor","layer":")" + layer +
         R"(","position":[0,-0.5],"components":[{"class":"BoxCollider","size":[40,1]}]})";
}
// A 1x1 body at height `y` with a foot point `foot` below its centre.
std::string player(float y, const std::string& behaviour, float foot = 0.5f) {
  // The foot point is a child, so its offset counts from the body's centre: y = 0.5 with foot =
  // 0.5 puts it at height 0, on the floor's top. Fixed rotation keeps it straight below the
  // centre.
  return R"({"name":"Player","layer":"Player","position":[0,)" + std::to_string(y) +
         R"(],"components":[{"class":"Body","fixedRotation":true},)"
         R"({"class":"BoxCollider","size":[1,1]},)" +
         behaviour + R"(],"children":[{"name":"Feet","position":[0,)" + std::to_string(-foot) +
         "]}]}";
}
// The ground check is found by path, so this works only with the object and child names that
// player() writes. The 7 and 4 here are the speeds the Phone tests expect.
const char* kPhone =
    R"({"class":"Phone","jumpForce":7,"horizontalspeed":4,"groundCheck":"Player/Feet",)"
    R"("layerGround":["Ground"]})";

Body& body(TestWorld& t) { return t.get<Body>("Player"); }

void holdKey(TestWorld& t, const std::string& key) {
  InputEvent e;
  // No matching key-up is queued, so the key stays held for the frames that follow.
  e.type = InputEvent::Type::KeyDown;
  e.name = key;
  t.world().input().queue(e);
}

// ---------------------------------------------------------------- Phone

TEST(Phone, LatchesTheRunningSpeedUntilStopAndReversesAtOnce) {
  TestWorld t({scene(0, player(0, kPhone))});
  t.start();
  t.frame(kStep);
  EXPECT_TRUE(t.world().input().multiTouch());
  EXPECT_EQ(body(t).velocity().x, 0);

  t.call("Player", "Phone.LeftButtonDown");
  t.frame(kStep);
  EXPECT_EQ(body(t).velocity().x, -4);
  body(t).addImpulse({10, 0});  // a push is cancelled at the next step
  t.frames(10, kStep);
  EXPECT_EQ(body(t).velocity().x, -4);

  // No Stop comes in between: the speed must go from -4 to 4 within one step, without slowing down
  // first.
  t.call("Player", "Phone.RightButtonDown");
  t.frame(kStep);
  EXPECT_EQ(body(t).velocity().x, 4);
  t.call("Player", "Phone.Stop");
  t.frame(kStep);
  EXPECT_EQ(body(t).velocity().x, 0);
}

TEST(Phone, KeepsTheVerticalSpeedThatPhysicsGives) {
  TestWorld t({scene(-10, player(5, kPhone))});
  t.start();
  t.call("Player", "Phone.RightButtonDown");
  // Ten steps of 0.02 s at -10 give -2. Writing a vertical speed along with the running speed
  // would disturb that sum.
  t.frames(10, kStep);
  EXPECT_EQ(body(t).velocity().x, 4);
  EXPECT_NEAR(body(t).velocity().y, -2, 1e-4);  // ten steps of gravity
}

TEST(Phone, JumpsOnlyWithGroundWithinATenthOfTheFootPoint) {
  struct Case {
    const char* name;
    float footGap;  // foot point above the floor's top
    const char* floorLayer;
    bool jumps;
  };
  const Case cases[] = {
      {"on ground", 0.0f, "Ground", true},
      {"just within reach", 0.08f, "Ground", true},
      {"in the air", 0.2f, "Ground", false},
      {"on a floor off the ground layers", 0.0f, "Default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half the body's height plus the gap puts the foot point exactly footGap above the floor.
    // With a reach of 0.1, a gap of 0.08 still finds ground and 0.2 does not.
    TestWorld t({scene(0, floorOn(c.floorLayer) + "," + player(0.5f + c.footGap, kPhone))});
    t.start();
    t.frame(kStep);
    // Shows that a jump replaces the vertical speed instead of adding to it: the result is 7, not
    // -30 + 7 = -23, and the sideways 1 is kept. No step runs before the check.
    body(t).setVelocity({1, -30});  // falling fast
    t.callNow("Player", "Phone.Jump");
    EXPECT_EQ(body(t).velocity().x, 1);
    EXPECT_EQ(body(t).velocity().y, c.jumps ? 7 : -30);
  }
}

TEST(Phone, AJumpPressedInTheAirDoesNothingAndWorksAfterLanding) {
  TestWorld t({scene(-10, floorOn("Ground") + "," + player(3, kPhone))});
  t.start();
  t.frame(kStep);
  t.callNow("Player", "Phone.Jump");
  EXPECT_LE(body(t).velocity().y, 0);
  // Two seconds. The fall from 3 to 0.5 takes about 0.7 s at this gravity, so the body is at rest
  // well before the second jump.
  t.frames(100, kStep);  // landed
  EXPECT_NEAR(body(t).position().y, 0.5f, 0.02f);
  t.callNow("Player", "Phone.Jump");
  EXPECT_EQ(body(t).velocity().y, 7);
}

// ------------------------------------------------------- jump and Ground

TEST(KeyJumps, JumpTestsACircleAtTheFootPoint) {
  struct Case {
    const char* name;
    float radius;
    float footGap;  // foot point above the floor's top; negative: inside it
    const char* floorLayer;
    bool jumps;
  };
  const Case cases[] = {
      {"a point inside the ground", 0, -0.05f, "Ground", true},
      {"a point above the ground", 0, 0.05f, "Ground", false},
      {"a circle reaching the ground", 0.2f, 0.1f, "Ground", true},
      {"ground off its layers", 0.2f, 0, "Default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string jumpClass =
        R"({"class":"jump","groundCheck":"Player/Feet","whatIsGround":["Ground"],)"
        R"("radiusGroundCheck":)" +
        std::to_string(c.radius) + "}";
    // The body floats with its foot point `footGap` above the floor.
    TestWorld t({scene(0, floorOn(c.floorLayer) + "," + player(1, jumpClass, 1 - c.footGap))});
    t.start();
    t.key("Space");
    t.frame(kStep);
    EXPECT_EQ(t.as<Behaviour>("Player", "jump").className(), "jump");
    // The scene sets no jump speed, so 13 is the behaviour's own. Zero gravity leaves it exact
    // after the step.
    EXPECT_EQ(body(t).velocity().y, c.jumps ? 13 : 0);
  }
}

// The rows put the ray's reach between 0.5 and 0.7 below the body's position. In the last row the
// body's centre is level with the floor's top, so the two boxes overlap, and still the layer rules
// the jump out.
TEST(KeyJumps, GroundCastsAShortRayDownAgainstTheGroundLayerOnly) {
  struct Case {
    const char* name;
    float height;  // of the body's position above the floor's top
    const char* floorLayer;
    bool jumps;
  };
  const Case cases[] = {
      {"standing on ground", 0.5f, "Ground", true},
      {"ground 0.7 below", 0.7f, "Ground", false},
      {"standing on another layer", 0.5f, "Default", false},
      {"touching another layer", 0.0f, "Player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t(
        {scene(0, floorOn(c.floorLayer) + "," + player(c.height, R"({"class":"Ground"})"))});
    t.start();
    t.key("Space");
    t.frame(kStep);
    EXPECT_EQ(body(t).velocity().y, c.jumps ? 5 : 0);
  }
}

TEST(KeyJumps, HoldingSpaceJumpsOnce) {
  const std::string behaviours[] = {
      R"({"class":"jump","groundCheck":"Player/Feet","whatIsGround":["Ground"],"radiusGroundCheck":0.1})",
      R"({"class":"Ground"})"};
  for (const std::string& b : behaviours) {
    SCOPED_TRACE(b);
    TestWorld t({scene(-10, floorOn("Ground") + "," + player(0.5f, b))});
    t.start();
    t.frames(5, kStep);
    holdKey(t, "Space");
    int jumps = 0;
    float last = 0;
    // Long enough for repeats to show: at gravity 10 a jump at 13 lasts about 2.6 s and one at 5
    // about 1 s, so a jump on every landing would be counted several times.
    for (int i = 0; i < 300; ++i) {  // six seconds: up, down, and standing
      t.frame(kStep);
      float vy = body(t).velocity().y;
      // Counts crossings from at most 1 to above 1, so the many rising frames of one jump count
      // once.
      if (vy > 1 && last <= 1) ++jumps;  // an upward start, not a landing
      last = vy;
    }
    // Proves that the key was still down at the end, so the single jump is not due to a release.
    EXPECT_TRUE(t.world().input().keyHeld("Space"));
    EXPECT_EQ(jumps, 1);
    EXPECT_NEAR(body(t).position().y, 0.5f, 0.02f);
  }
}

}  // namespace
}  // namespace horde::test
