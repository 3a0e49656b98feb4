// Pursuit and walkers: the zombie's range test and run, the follower's
// step toward the player, the walker driven by the horizontal axis.
#include "game/combat/pursuit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/process_state.h"
#include "support/row_name.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

// Places a few objects in a small level, runs some frames and compares velocities or positions
// with values worked out by hand. The zombie and the axis walker act by setting the velocity of a
// Body, so without one they do nothing; the follower sets positions directly and needs no physics.
// Objects to chase are bare markers, found through the zombie's own reference or, for the
// follower, by the tag "Player".
std::string vec(Vec3 v) { return "[" + num(v.x) + "," + num(v.y) + "," + num(v.z) + "]"; }

// A zombie at the origin drifting upward at 0.5, chasing "Player" at 2 u/s.
std::string chaser(float agro, const std::string& player = "Player") {
  // Without gravity the drift of 0.5 stays as it is until the controller writes a velocity, which
  // makes it a sign that the controller did nothing. An empty `player` is written as null, a
  // reference to no object.
  return R"({"name":"Zombie","components":[{"class":"Body","gravityScale":0,"startVelocity":[0,0.5]},)"
         R"({"class":"BoxCollider","size":[1,1]},{"class":"ZombieController","player":)" +
         (player.empty() ? std::string("null") : "\"" + player + "\"") +
         R"(,"speed":2,"agroDistance":)" + num(agro) + "}]}";
}
// The default tag matters: a follower does not take an untagged marker for the player.
std::string marker(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":)" + vec(at) + "}";
}

struct RangeCase {
  const char* name;
  // The depth is part of the position so that a row can show it is ignored.
  Vec3 player;
  float agro;
  Vec2 velocity;  // after the first frame
};

class PursuitRange : public ::testing::TestWithParam<RangeCase> {};

// The distance uses x and y and must be less than the range: (-3, -4) is exactly 5 away, so a
// range of 5 does not start the run. A running zombie gets 2 toward the player and a vertical
// speed of 0, which wipes out the drift.
TEST_P(PursuitRange, RunsAlongXOnlyStrictlyInsideThePlanarDistance) {
  const RangeCase& c = GetParam();
  TestWorld t({level({chaser(c.agro), marker("Player", c.player)})});
  t.start();
  t.frame();  // no physics step yet: the velocity is the controller's doing
  EXPECT_EQ(t.get<Body>("Zombie").velocity(), c.velocity);
}

const Vec2 kUnchanged{0, 0.5f};
// At depth 100 the player still counts as 3 away, inside 4. Straight above is in range too, but
// there is no side to run to, so the velocity is left alone rather than set to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PursuitRange,
    ::testing::Values(RangeCase{"ExactlyTheRange", {5, 0, 0}, 5, kUnchanged},
                      RangeCase{"JustInside", {4.99f, 0, 0}, 5, {2, 0}},
                      RangeCase{"ExactlyTheRangeOnADiagonal", {-3, -4, 0}, 5, kUnchanged},
                      RangeCase{"DepthDoesNotCount", {-3, 0, 100}, 4, {-2, 0}},
                      RangeCase{"StraightAbove", {0, 3, 0}, 4, kUnchanged},
                      RangeCase{"AFreshRangeNeverHunts", {-1, 0, 0}, 0, kUnchanged}),
    RowName());

// Out of range the controller does not brake; it simply stops writing the velocity, and the zombie
// runs on at -2.
TEST(Pursuit, KeepsItsLastVelocityOnceThePlayerIsOutOfRange) {
  TestWorld t({level({chaser(5), marker("Player", {-3, 0, 0})})});
  t.start();
  t.frame();
  EXPECT_EQ(t.get<Body>("Zombie").velocity(), (Vec2{-2, 0}));
  t.object("Player").setPosition({-100, 0, 0});
  t.frames(10);
  EXPECT_EQ(t.get<Body>("Zombie").velocity(), (Vec2{-2, 0}));
}

// The first zombie has a marker 1 away but no reference to it, so it keeps its drift. The second
// has the reference and the range but no Body to set a speed on.
TEST(Pursuit, WithoutAPlayerOrABodyNothingMoves) {
  TestWorld t({level(
      {chaser(5, ""), marker("Player", {1, 0, 0}),
       R"({"name":"Bodiless","components":[{"class":"ZombieController","player":"Player","speed":2,"agroDistance":5}]})"})});
  t.start();
  t.frames(3);
  EXPECT_EQ(t.get<Body>("Zombie").velocity(), kUnchanged);
  EXPECT_EQ(t.object("Bodiless").position(), (Vec3{0, 0, 0}));
}

std::string follower(const std::string& obj, Vec3 at = {}) {
  return R"({"name":"Follow","position":)" + vec(at) +
         R"(,"components":[{"class":"MoveSystem","Obj":")" + obj + R"("}]})";
}

// The speed is 3, so a frame of 0.02 moves it 0.06. In the second level the target is 0.05 away,
// less than one step, and the follower stops on it exactly instead of passing it.
TEST(MoveSystemStep, OwnObjectGlidesAtItsSpeedAndLandsOnTheTarget) {
  TestWorld t({level({follower("Follow"), marker("Hero", {10, 0, 0}, "Player")}),
               level({follower("Follow"), marker("Hero", {0.05f, 0, 0}, "Player")})});
  t.start();
  t.frame(0.02f);
  EXPECT_NEAR(t.object("Follow").position().x, 0.06f, 1e-6f);
  EXPECT_EQ(t.object("Follow").position().y, 0);

  t.world().scenes().loadIndex(1);
  t.frame(0.02f);  // the new scene starts
  t.frame(0.02f);
  EXPECT_EQ(t.object("Follow").position(), (Vec3{0.05f, 0, 0}));
}

// The step is measured from the object that carries the behaviour, not from the one it moves.
// Ghost therefore leaves (50, 50) at once and stays at (1, 0.06) after three frames, where adding
// up steps would give 0.18.
TEST(MoveSystemStep, AnotherObjectIsHeldOneStepFromTheBehavioursObject) {
  TestWorld t({level({follower("Ghost", {1, 0, 0}), marker("Ghost", {50, 50, 0}),
                      marker("Hero", {1, 10, 0}, "Player")})});
  t.start();
  t.frames(3, 0.02f);
  EXPECT_EQ(t.object("Follow").position(), (Vec3{1, 0, 0}));
  EXPECT_NEAR(t.object("Ghost").position().y, 0.06f, 1e-6f);
  EXPECT_EQ(t.object("Ghost").position().x, 1);
  setTimeScale(0);  // no step: held on the behaviour's object
  t.frame(0.02f);
  EXPECT_EQ(t.object("Ghost").position(), (Vec3{1, 0, 0}));
}

// The tag is looked up once and the result kept, even when nothing was found, so five more frames
// leave the follower at the origin.
TEST(MoveSystemStep, FindsThePlayerOnceBeforeItsFirstFrame) {
  TestWorld t({level({follower("Follow"), marker("Late", {10, 0, 0})})});
  t.start();
  t.frame(0.02f);
  t.object("Late").setTag("Player");  // too late to be seen
  t.frames(5, 0.02f);
  EXPECT_EQ(t.object("Follow").position(), (Vec3{0, 0, 0}));
}

// Twin has the same body but no walker and stands 10 away, out of touch. Its vertical speed shows
// what physics alone does, so equal values prove that the walker leaves y untouched. The
// horizontal speed is twice the axis: -1 gives -2, and 0.5 gives 1 a frame later.
TEST(Walker, TheAxisSetsTheHorizontalSpeedAndThePhysicsKeepsTheVertical) {
  std::string body = R"({"class":"Body","startVelocity":[0,3]},{"class":"BoxCollider"})";
  TestWorld t({R"({"gravity":[0,-10],"objects":[)"
               R"({"name":"Walker","components":[)" +
               body + R"(,{"class":"emoji"}]},)" +
               R"({"name":"Twin","position":[10,0],"components":[)" + body + R"(]},)" +
               R"({"name":"Ghost","components":[{"class":"emoji"}]}]})"});
  t.start();
  t.axis("Horizontal", -1);
  t.seconds(0.5f);
  Body& walker = t.get<Body>("Walker");
  Body& twin = t.get<Body>("Twin");
  EXPECT_EQ(walker.velocity().x, -2);
  EXPECT_EQ(walker.velocity().y, twin.velocity().y);
  EXPECT_LT(walker.velocity().y, 3) << "it falls as the physics makes it";
  EXPECT_EQ(t.as<AxisWalker>("Walker", "emoji").moveVector, (Vec2{-1, 0}));

  t.axis("Horizontal", 0.5f);
  t.frame();
  EXPECT_EQ(walker.velocity().x, 1);
  EXPECT_EQ(walker.velocity().y, twin.velocity().y);
  EXPECT_EQ(t.object("Ghost").position(), (Vec3{0, 0, 0})) << "no body: nothing moves";
}

}  // namespace
}  // namespace horde::test
