// The world's log: everything kept for the dump in a run of horde sim, with a warning given again
// only counted; a recent window only in a long session, so memory stays flat.
#include <gtest/gtest.h>

#include "content/state_dump.h"
#include "engine_fixture.h"

namespace horde::test {
namespace {

TEST(WorldLog, AWarningGivenAgainIsCountedNotStoredAgain) {
  EngineWorld w({R"({"objects":[]})"});
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 1000; ++i) w.world->warn("input: no active object \"Fire\"");
  w.world->warn("something else");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.world->log().warnings,
            (std::vector<std::string>{"input: no active object \"Fire\"", "something else"}));
  auto dump = dumpWorld(*w.world);
  ASSERT_EQ(dump["repeatedWarnings"].size(), 1u) << dump["repeatedWarnings"].dump();
  EXPECT_EQ(dump["repeatedWarnings"][0]["warning"], "input: no active object \"Fire\"");
  EXPECT_EQ(dump["repeatedWarnings"][0]["times"], 1000);
  // The text written as it goes is the tree's text.
  EXPECT_EQ(dumpWorldText(*w.world, 2), dump.dump(2));
}

TEST(WorldLog, ALongSessionKeepsOnlyARecentWindow) {
  EngineWorld w({R"({"objects":[]})"});
  WorldLog& log = w.world->log();
  log.recentLimit = 100;
  ::testing::internal::CaptureStderr();
  for (uint64_t i = 1; i <= 100000; ++i) {
    log.addSound({i, "Player", "shot", false});
    log.addLink({i, "https://example.org"});
    log.addLoad({i, 1, "Level", false});
    w.world->warn("warning " + std::to_string(i % 7));
  }
  ::testing::internal::GetCapturedStderr();
  for (size_t size : {log.sounds.size(), log.links.size(), log.loads.size(), log.warnings.size()}) {
    EXPECT_GE(size, 100u);
    EXPECT_LT(size, 200u);
  }
  EXPECT_EQ(log.sounds.back().frame, 100000u) << "the latest entries are the ones kept";
  EXPECT_EQ(log.sounds.front().frame, 100000u - log.sounds.size() + 1);
  EXPECT_TRUE(log.repeats.empty()) << "nothing is counted per message in a long session";
}

}  // namespace
}  // namespace horde::test
