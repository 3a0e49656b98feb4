// The trigonometry every build shares: accurate, the C library's edge cases,
// and really the one Box2D calls.
#include "engine/portable_math.h"

#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace pm = horde::portable_math;

// Floats apart, counted in representable steps.
std::int64_t ulps(float a, float b) {
  auto key = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? std::int64_t{INT32_MIN} - i : std::int64_t{i};
  };
  return std::llabs(key(a) - key(b));
}

// Angles a tumbling body passes through: small, around the quadrant edges,
// many turns, and far out where the reduction goes through fmod.
std::vector<float> angles() {
  std::vector<float> out;
  for (float x = -40.0f; x <= 40.0f; x += 0.0137f) out.push_back(x);
  for (int k = -64; k <= 64; ++k)
    for (float d : {-1e-4f, -1e-7f, 0.0f, 1e-7f, 1e-4f}) out.push_back(k * 0.78539816f + d);
  for (float x : {1e-30f, 3e-8f, 1e3f, 12345.678f, 1048575.9f, 1048576.0f, 3e6f, 1.6777216e7f})
    out.push_back(x), out.push_back(-x);
  return out;
}

TEST(PortableMath, SineAndCosineWithinOneStepOfTheTrueValue) {
  for (float x : angles()) {
    double wide = x;  // the double library's value, rounded once, as the reference
    EXPECT_LE(ulps(pm::sin(x), static_cast<float>(std::sin(wide))), 1) << "sin " << x;
    EXPECT_LE(ulps(pm::cos(x), static_cast<float>(std::cos(wide))), 1) << "cos " << x;
    float s, c;
    pm::sincos(x, &s, &c);
    EXPECT_EQ(s, pm::sin(x));
    EXPECT_EQ(c, pm::cos(x));
  }
}

TEST(PortableMath, AtanTwoWithinOneStepInEveryQuadrant) {
  for (float y = -5.0f; y <= 5.0f; y += 0.173f)
    for (float x = -5.0f; x <= 5.0f; x += 0.191f) {
      float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      EXPECT_LE(ulps(pm::atan2(y, x), want), 1) << y << ", " << x;
    }
  for (float t : {1e-30f, 1e-6f, 0.2679f, 0.26795f, 1.0f, 3.7320508f, 1e6f, 1e30f})
    EXPECT_LE(ulps(pm::atan2(t, 1.0f), static_cast<float>(std::atan(static_cast<double>(t)))), 1)
        << t;
}

TEST(PortableMath, EdgeCasesAsTheCLibraryDefinesThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265f, half = 1.57079633f;
  EXPECT_TRUE(std::signbit(pm::sin(-0.0f)) && pm::sin(-0.0f) == 0);
  EXPECT_EQ(pm::cos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(pm::sin(inf)) && std::isnan(pm::cos(-inf)) && std::isnan(pm::sin(nan)));
  struct Row {
    float y, x, want;
  } rows[] = {
      {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f},      {0.0f, -0.0f, pi},  {-0.0f, -0.0f, -pi},
      {0.0f, -3.0f, pi},  {-0.0f, 3.0f, -0.0f},      {2.0f, 0.0f, half}, {-2.0f, -0.0f, -half},
      {inf, 1.0f, half},  {1.0f, inf, 0.0f},         {1.0f, -inf, pi},   {-1.0f, -inf, -pi},
      {inf, inf, pi / 4}, {-inf, -inf, -3 * pi / 4},
  };
  for (const Row& r : rows) {
    float got = pm::atan2(r.y, r.x);
    EXPECT_EQ(got, r.want) << r.y << ", " << r.x;
    EXPECT_EQ(std::signbit(got), std::signbit(r.want)) << r.y << ", " << r.x;
  }
  EXPECT_TRUE(std::isnan(pm::atan2(nan, 1.0f)) && std::isnan(pm::atan2(1.0f, nan)));
  EXPECT_EQ(pm::hypot(3.0f, -4.0f), 5.0f);
  EXPECT_EQ(pm::hypot(nan, -inf), inf);
}

// Box2D's own compiled code (a shared library here) turns a body's angle into
// its rotation through sinf/cosf or sincosf: it must get ours. An angle where
// the system library rounds otherwise shows which one it got.
TEST(PortableMath, BoxTwoDRotatesWithTheseFunctions) {
  using Sincos = void (*)(float, float*, float*);
  auto system = reinterpret_cast<Sincos>(dlsym(RTLD_NEXT, "sincosf"));
  if (!system) GTEST_SKIP() << "no other sincosf in this program (statically linked)";
  float telling = 0;
  for (float a = 0.001f; a < 50.0f && telling == 0; a += 0.000731f) {
    float s1, c1, s2, c2;
    system(a, &s1, &c1);
    pm::sincos(a, &s2, &c2);
    if (s1 != s2 || c1 != c2) telling = a;
  }
  if (telling == 0) GTEST_SKIP() << "the system library agrees with ours at every angle tried";

  b2World world({0, 0});
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  body->SetTransform({0, 0}, telling);
  float s, c;
  pm::sincos(telling, &s, &c);
  EXPECT_EQ(body->GetTransform().q.s, s) << telling;
  EXPECT_EQ(body->GetTransform().q.c, c) << telling;
}

}  // namespace
