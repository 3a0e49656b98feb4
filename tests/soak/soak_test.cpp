// Ten minutes of game time of the first level, Knife, Small (where uncollected drops once piled
// up) and Poni, played by the soak's looping script: neither the scene objects nor the heap in
// use may keep growing. Frame times are the soak benchmark's business (bench/soak_bench.cpp),
// not a test's.
#include "../../bench/soak.h"

#include <gtest/gtest.h>

namespace horde::test {
namespace {

struct SoakedLevel {
  const char* name;
  int scene;
};

class Soak : public ::testing::TestWithParam<SoakedLevel> {};

TEST_P(Soak, TenMinutesOfPlayDoNotGrowObjectsOrHeap) {
  const auto checkpoints =
      soak::play(GetParam().scene, 10, 0.5, soak::fightAroundTheStart(), HORDE_SOURCE_DATA);
  ASSERT_EQ(checkpoints.size(), 20u);
  // Minutes 1-5 against minutes 6-10 (the first half minute is the level filling up).
  auto half = [&](size_t from, size_t to, auto value) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += value(checkpoints[i]);
    return sum / static_cast<double>(to - from);
  };
  auto objectCount = [](const soak::Checkpoint& c) { return static_cast<double>(c.objects); };
  auto heap = [](const soak::Checkpoint& c) { return c.heapMb; };
  const double objectsBefore = half(2, 10, objectCount), objectsAfter = half(10, 20, objectCount);
  const double heapBefore = half(2, 10, heap), heapAfter = half(10, 20, heap);
  EXPECT_LE(objectsAfter, objectsBefore * 1.15 + 5)
      << "objects grew from " << objectsBefore << " to " << objectsAfter;
  EXPECT_LE(heapAfter, heapBefore * 1.10 + 0.05)
      << "heap in use grew from " << heapBefore << " MB to " << heapAfter << " MB";
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak,
                         ::testing::Values(SoakedLevel{"Level", 1}, SoakedLevel{"Knife", 11},
                                           SoakedLevel{"Small", 12}, SoakedLevel{"Poni", 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Desert's player falls in its first quarter minute and Winter's within its first minute; the
// frame between the end and the retry shows the defeat scene, which has none of the level's
// buttons. The bot presses only what is there: it never makes the world warn of its input.
TEST(SoakBot, PressesOnlyTheButtonsOnTheScreen) {
  for (int scene : {4, 13}) {
    ::testing::internal::CaptureStderr();
    const auto checkpoints =
        soak::play(scene, 1, 1, soak::fightAroundTheStart(), HORDE_SOURCE_DATA);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(checkpoints.size(), 1u);
    EXPECT_GE(checkpoints.back().restarts, 1) << "scene " << scene << " ended and was retried";
    EXPECT_EQ(said.find("input:"), std::string::npos) << "scene " << scene << ":\n" << said;
  }
}

}  // namespace
}  // namespace horde::test
