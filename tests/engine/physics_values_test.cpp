// Values set at run time that Box2D cannot take (not finite, beyond its
// range) are refused with a warning naming the object; the world steps on
// with the old value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine_fixture.h"

namespace horde::test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Without gravity, and with a start velocity of (1, 0), the ball's path depends on that velocity
// alone, so a refused value that still had some effect would show up in the position.
const char* kBall = R"({"gravity":[0,0],"objects":[{"name":"Ball","components":[
  {"class":"Body","gravityScale":0,"startVelocity":[1,0]},{"class":"BoxCollider"}]}]})";

// One row of the table: its name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct BadValue {
  const char* name;
  std::function<void(SceneObject&)> set;
  const char* warned;  // part of the warning
};

// Has no state of its own; it exists to hand each test one BadValue through GetParam.
class RunTimeValues : public ::testing::TestWithParam<BadValue> {};

// The ball runs five frames, receives the bad value, and runs five more. The warning may come when
// the value is set or during a later step, so the log is read after the second run.
TEST_P(RunTimeValues, AreRefusedWithAWarningAndTheWorldStepsOn) {
  EngineWorld w({kBall});
  SceneObject& ball = w.at("Ball");
  w.frames(5);
  // Taken just before the bad value is applied, as the starting point for the distance checked at
  // the end.
  Vec3 before = ball.position();
  GetParam().set(ball);
  w.frames(5);
  const std::vector<std::string>& warnings = w.world->log().warnings;
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Ball"), std::string::npos) << warnings.back();
  EXPECT_NE(warnings.back().find(GetParam().warned), std::string::npos) << warnings.back();
  Body& body = *ball.get<Body>();
  // Compared exactly, because nothing in this world may change the velocity.
  EXPECT_EQ(body.velocity().x, 1.0f) << "the old velocity is kept";
  Vec2 p = body.position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // At speed 1, five steps cover 0.1, which is 0.02 seconds a step. The rows that set a position
  // are held to this too, so a refused position must leave the ball where it was.
  EXPECT_NEAR(p.x, before.x + 0.1f, 1e-4f) << "five more steps at the old velocity";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RunTimeValues,
    ::testing::Values(BadValue{"InfiniteVelocity",
                               [](SceneObject& o) {
                                 o.get<Body>()->setVelocity({kInf, 0});
                               },
                               "velocity"},
                      BadValue{"NaNVelocity",
                               [](SceneObject& o) {
                                 // Here x is an ordinary 0 and just y is bad, so both components
                                 // have to be checked.
                                 o.get<Body>()->setVelocity({0, kNaN});
                               },
                               "velocity"},
                      BadValue{"HugeForce",
                               [](SceneObject& o) {
                                 // This is a finite float, the largest being about 3.4e38, so
                                 // testing for infinity alone would let it through.
                                 o.get<Body>()->addForce({3e38f, 0});
                               },
                               "force"},
                      BadValue{"InfiniteImpulse",
                               [](SceneObject& o) {
                                 o.get<Body>()->addImpulse({0, -kInf});
                               },
                               "impulse"},
                      // On the ball of mass 1 these would give speeds of 2e7 and 2e6.
                      BadValue{"ForceGivingTooMuchSpeed",
                               [](SceneObject& o) {
                                 // Over one step of 0.02 seconds, 1e9 on mass 1 adds 2e7; the
                                 // starting velocity of 1 disappears in the printed rounding.
                                 o.get<Body>()->addForce({1e9f, 0});
                               },
                               "would give the velocity (2e+07, 0)"},
                      BadValue{"ImpulseGivingTooMuchSpeed",
                               [](SceneObject& o) {
                                 // An impulse acts at once, with no step time in it: 2e6 / 1 goes
                                 // to y, while x keeps its starting 1, as the warning shows.
                                 o.get<Body>()->addImpulse({0, 2e6f});
                               },
                               "would give the velocity (1, 2e+06)"},
                      BadValue{"PositionBeyondFloat",
                               [](SceneObject& o) {
                                 o.setPosition({static_cast<float>(1e39), 0, 0});
                               },
                               "position"},
                      BadValue{"PositionOfTwoToThe31",
                               [](SceneObject& o) {
                                 // 2^31 is finite and exactly representable as a float; it is
                                 // refused for its size.
                                 o.setPosition({2147483648.0f, 0, 0});
                               },
                               "position"},
                      BadValue{"HugeColliderSize",
                               [](SceneObject& o) {
                                 // The size goes straight into the field, and the refusal comes
                                 // when the shape is built from it, hence the switch off and on.
                                 o.get<BoxCollider>()->size = {3e38f, 1};
                                 o.setActive(false);  // the shape is rebuilt when it comes back
                                 o.setActive(true);
                               },
                               "collider of size"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

// With no earlier position to fall back on, a refused one is replaced by the origin. The copy must
// still exist, since the caller goes on to use the returned object.
TEST(RunTimeValues, ACopyPlacedBeyondTheRangeIsMadeAtTheOriginWithAWarning) {
  EngineWorld w({R"({"gravity":[0,0],"objects":[],"templates":[{"name":"Crate","components":[
    {"class":"Body","gravityScale":0},{"class":"CircleCollider"}]}]})"});
  SceneObject* crate = w.world->copy(w.world->findByPath("#Crate"), {kNaN, 5, 0});
  ASSERT_NE(crate, nullptr);
  // The copy has to survive being stepped as well, not just being made.
  w.frames(3);
  ASSERT_FALSE(w.world->log().warnings.empty());
  EXPECT_NE(w.world->log().warnings.back().find("Crate: body position"), std::string::npos);
  EXPECT_EQ(crate->get<Body>()->position().x, 0.0f);
}

}  // namespace
}  // namespace horde::test
