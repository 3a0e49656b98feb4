// A body of mass 1e5 pushed by 2e6: the jump's impulse and the projectile's force give the
// speed they stand for (impulse over mass; force over mass each second), with no warning. What
// the physics takes is bounded by the speed that results, not by the size of the push.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics.h"
#include "support/row_name.h"
#include "support/scene_json.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

struct Push {
  const char* name;
  const char* behaviour;
  bool space;     // the push comes from a Space jump
  Vec2 velocity;  // after five frames
};

// A heavy body standing on a floor (top at y = 0), without gravity.
std::string heavy(const std::string& behaviour) {
  return sceneJson(
      {.gravity = Vec2{0, 0},
       .objects = {R"({"name":"Floor","layer":"Ground","position":[0,-0.5],)"
                   R"("components":[{"class":"BoxCollider","size":[40,1]}]})",
                   R"({"name":"Heavy","position":[0,0.5],"components":[)"
                   R"({"class":"Body","mass":100000,"fixedRotation":true},)"
                   R"({"class":"BoxCollider","size":[1,1]},)" +
                       behaviour + R"(],"children":[{"name":"Feet","position":[0,-0.5]}]})"}});
}

class HeavyBody : public ::testing::TestWithParam<Push> {};

TEST_P(HeavyBody, GetsTheSpeedItsPushStandsFor) {
  const Push& p = GetParam();
  TestWorld t({heavy(p.behaviour)});
  t.start();
  if (p.space) t.key("Space");
  t.frames(5, kStep);
  const Vec2 v = t.get<Body>("Heavy").velocity();
  EXPECT_NEAR(v.x, p.velocity.x, 1e-4f);
  EXPECT_NEAR(v.y, p.velocity.y, 1e-4f);
  EXPECT_TRUE(t.world().log().warnings.empty()) << t.world().log().warnings.front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeavyBody,
    ::testing::Values(
        Push{
            "JumpImpulse",
            R"({"class":"jump","jumpForce":2e6,"groundCheck":"Heavy/Feet","whatIsGround":["Ground"]})",
            true,
            {0, 20}},
        Push{"GroundImpulse", R"({"class":"Ground","jumpForce":2e6})", true, {0, 20}},
        // 2e6 / 1e5 = 20 units per second each second: 0.4 more at each step. A frame's push
        // is taken by the next frame's step, so five frames give four.
        Push{"ProjectileForce", R"({"class":"Shot","force":2e6})", false, {1.6f, 0}}),
    RowName());

}  // namespace
}  // namespace horde::test
