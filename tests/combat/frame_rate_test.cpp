// One fight at every frame rate: a frame below 50 fps holds several physics
// steps, and a shot or zombie destroyed in one of them meets nothing in the
// later ones, so kills and drops do not depend on the frame rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/counter_events.h"
#include "support/event_count.h"
#include "support/test_world.h"
#include "zombie_scene.h"

namespace horde::test {
namespace {

using namespace kills;

struct Outcome {
  int kills = 0;
  std::vector<std::string> drops;  // in creation order
  std::vector<std::string> left;   // zombies and shots still there
};

// Four zombies of one health in an overlapping row, half a width apart (a
// shot meets the next one a step after the last); shots A and B a little
// more than a step apart, C far behind.
// Each shot kills one zombie: A Z1, B Z2, C Z3; Z4 stands.
Outcome fight(float fps) {
  std::vector<std::string> objects;
  for (int i = 0; i < 4; ++i) {
    std::string name = "Z" + std::to_string(i + 1);
    objects.push_back(zombie(name, "ZombieHealth", 0.5f * static_cast<float>(i), drops(name, 3)));
  }
  // No push: the shots fly at one speed, whatever the frame rate.
  const std::string damage = R"("damage":1,"force":0)";
  objects.push_back(projectile("A", "Shot", -2, 20, damage));
  objects.push_back(projectile("B", "Shot", -2.5f, 20, damage));
  objects.push_back(projectile("C", "Shot", -8, 20, damage));
  TestWorld t({level(objects, markerTemplates({"D1", "D2", "D3"}))});
  t.start();
  EventCount kills(ZombieHealthEvents::updateZombCounter);
  t.seconds(2, 1.0f / fps);
  Outcome out;
  out.kills = kills.raises;
  out.drops = created(t.world(), {"D1", "D2", "D3"});
  for (const char* name : {"Z1", "Z2", "Z3", "Z4", "A", "B", "C"})
    if (t.find(name)) out.left.push_back(name);
  return out;
}

class FrameRate : public ::testing::TestWithParam<int> {};

TEST_P(FrameRate, EveryShotKillsOneZombieOnce) {
  Outcome got = fight(static_cast<float>(GetParam()));
  EXPECT_EQ(got.kills, 3);
  EXPECT_EQ(got.drops,
            (std::vector<std::string>{"D1", "D3", "D2", "D1", "D3", "D2", "D1", "D3", "D2"}));
  EXPECT_EQ(got.left, (std::vector<std::string>{"Z4"}));
}

INSTANTIATE_TEST_SUITE_P(Fps, FrameRate, ::testing::Values(2, 10, 30, 50, 60),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "fps";
                         });

}  // namespace
}  // namespace horde::test
