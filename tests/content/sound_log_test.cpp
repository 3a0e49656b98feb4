// A long run keeps the latest sounds and counts the rest: a sim of a million
// frames once kept every sound it played for the dump (133 MB).
#include <gtest/gtest.h>

#include "../engine/engine_fixture.h"
#include "content/state_dump.h"
#include "engine/audio.h"

namespace horde::test {
namespace {

TEST(SoundLog, ALongRunListsTheLatestSoundsAndCountsTheEarlierByClip) {
  EngineWorld w({R"({"objects":[{"name":"Gun","components":[{"class":"AudioSource",
      "clip":"shot"}]}]})"});
  AudioSource& gun = *w.world->findByName("Gun")->get<AudioSource>();
  gun.play();
  gun.playOnce(SoundClip{"coin"});
  // A short run dumps every sound, and nothing else about them.
  nlohmann::ordered_json shortRun = dumpWorld(*w.world);
  EXPECT_EQ(shortRun["sounds"].size(), 2u);
  EXPECT_FALSE(shortRun.contains("soundsEarlier"));

  const size_t played = 10 * WorldLog::kSoundsKept;
  for (size_t i = 2; i < played; ++i) {
    if (i % 4 == 0)
      gun.playOnce(SoundClip{"coin"});
    else
      gun.play();
  }
  nlohmann::ordered_json d = dumpWorld(*w.world);
  size_t listed = d["sounds"].size();
  EXPECT_GE(listed, WorldLog::kSoundsKept);
  EXPECT_LE(listed, 2 * WorldLog::kSoundsKept);
  const auto& earlier = d["soundsEarlier"];
  EXPECT_EQ(earlier["count"].get<uint64_t>() + listed, played);
  EXPECT_EQ(earlier["clips"]["shot"].get<uint64_t>() + earlier["clips"]["coin"].get<uint64_t>(),
            earlier["count"].get<uint64_t>());
  EXPECT_EQ(d["sounds"].back()["clip"], "shot");  // the last one played (i = played - 1)
}

}  // namespace
}  // namespace horde::test
