// A ray of no length hits nothing and does not abort inside Box2D: a behaviour's ray distance of
// 0 (or one that rounds to nothing, or is not a number) stopped the game.
#include <gtest/gtest.h>

#include <limits>

#include "engine_fixture.h"

namespace horde::test {
namespace {

TEST(Raycast, ARayOfNoLengthHitsNothing) {
  EngineWorld w({R"({"objects":[
    {"name":"Floor","layer":"Ground","position":[0,-1],"components":[{"class":"BoxCollider","size":[4,1]}]}]})"});
  Physics& p = w.world->physics();
  const LayerMask ground = w.world->layers().mask({"Ground"});
  const struct {
    Vec2 origin, direction;
    float distance;
  } rays[] = {
      {{0, 2}, {0, -1}, 0},
      {{0, 2}, {0, -1}, 1e-45f},
      {{0, 2}, {0, 0}, 10},
      {{0, 2}, {0, -1}, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const auto& ray : rays) {
    EXPECT_FALSE(p.raycast(ray.origin, ray.direction, ray.distance, ground)) << ray.distance;
  }
  EXPECT_TRUE(p.raycast({0, 2}, {0, -1}, 10, ground)) << "a ray with a length still hits";
}

}  // namespace
}  // namespace horde::test
