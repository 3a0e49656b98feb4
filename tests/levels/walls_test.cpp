// The player against the level's walls and crates: running into one in the
// air must not hold the player up, and a jump from beside one still rises.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

struct WallCase {
  const char* name;
  int scene;
  const char* wall;    // the level geometry run into
  const char* button;  // "Controls/Right" or "Controls/Left", towards it
};

const WallCase kWalls[] = {
    {"PoniCrate", 15, "Hurdle1", "Controls/Right"},
    {"PoniLeftWall", 15, "WallLeft", "Controls/Left"},
    {"SmallRightWall", 12, "WallRight", "Controls/Right"},
    {"SmallCrate", 12, "Crate", "Controls/Left"},
    {"LevelRightWall", 1, "RightWall", "Controls/Right"},
};

class Walls : public ::testing::TestWithParam<WallCase> {
 protected:
  // Puts the player against the wall's side facing the level, its feet
  // `feet` above the ground (y = 0), and holds the button towards the wall.
  static void standBeside(GameLevel& g, const WallCase& c, float feet) {
    SceneObject& wall = g.object(c.wall);
    const BoxCollider* box = wall.get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    bool right = std::string(c.button) == "Controls/Right";
    float side = wall.position().x + (right ? -1 : 1) * box->size.x * wall.scale().x / 2;
    float x = side + (right ? -1 : 1) * 0.41f;  // half the player's width, and a hair
    g.object("Player").setPosition({x, feet + 0.9f, 0});
    g.press(c.button);
  }
  static Vec3 player(GameLevel& g) { return g.object("Player").position(); }
};

TEST_P(Walls, RunningIntoOneInTheAirFallsToTheGround) {
  const WallCase& c = GetParam();
  GameLevel g(c.scene);
  standBeside(g, c, 0.5f);
  g.frames(60);
  EXPECT_NEAR(player(g).y, 0.9f, 0.05f) << "held up beside " << c.wall;
  EXPECT_EQ(g.active(), c.scene);
}

TEST_P(Walls, AJumpBesideOneRises) {
  const WallCase& c = GetParam();
  GameLevel g(c.scene);
  standBeside(g, c, 0.0f);
  g.frames(10);
  ASSERT_NEAR(player(g).y, 0.9f, 0.05f);
  g.press("Controls/Jump");
  g.frames(20);
  EXPECT_GT(player(g).y, 2.0f) << "no jump beside " << c.wall;
}

INSTANTIATE_TEST_SUITE_P(Game, Walls, ::testing::ValuesIn(kWalls), RowName());

}  // namespace
}  // namespace horde::test
