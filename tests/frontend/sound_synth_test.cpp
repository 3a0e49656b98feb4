// Sound recipes rendered to WAV data: the header, the length, the mix, the
// note names, mistakes named where they are, and the game's own sounds.
#include "frontend/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/scene_reader.h"

namespace horde::frontend {
namespace {

// WAV numbers are little-endian: bytes 40 1F 00 00 in hex give 8000. The top byte is widened to
// unsigned before the shift, since 128 or more would not fit a signed int.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// The four characters have no terminating zero in the data, so the length is given.
std::string tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(SoundRecipe, MakesA16BitMonoWavOfTheNotesLength) {
  // 0.1 s + 0.05 s of rest + 0.25 s at 8000 samples per second.
  std::vector<uint8_t> wav = recipeToWav(R"({
    // comments are allowed
    "rate": 8000,
    "notes": [ { "wave": "square", "freq": 440, "duration": 0.1 },
               { "wave": "rest", "duration": 0.05 },
               { "wave": "sine", "freq": "A4", "to": "A5", "duration": 0.25 } ] })",
                                         "sounds/test.json");
  size_t samples = 800 + 400 + 2000;
  // A 44-byte header and two bytes for each of the 3200 samples make 6444. This must stop the test
  // on failure, because the reads below do not check their bounds.
  ASSERT_EQ(wav.size(), 44 + samples * 2);
  EXPECT_EQ(tag(wav, 0), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  EXPECT_EQ(u32(wav, 4), 36 + samples * 2);
  EXPECT_EQ(tag(wav, 8), "WAVE");
  EXPECT_EQ(tag(wav, 12), "fmt ");
  EXPECT_EQ(u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1);  // PCM
  EXPECT_EQ(u16(wav, 22), 1);  // mono
  EXPECT_EQ(u32(wav, 24), 8000u);
  // Bytes per second: 8000 samples of one channel at 2 bytes each. The next field is the size of
  // one such sample frame.
  EXPECT_EQ(u32(wav, 28), 16000u);
  EXPECT_EQ(u16(wav, 32), 2);
  EXPECT_EQ(u16(wav, 34), 16);
  EXPECT_EQ(tag(wav, 36), "data");
  EXPECT_EQ(u32(wav, 40), samples * 2);
  // The rest is silent, the notes are not.
  auto sample = [&](size_t i) { return static_cast<int16_t>(u16(wav, 44 + 2 * i)); };
  for (size_t i = 800; i < 1200; ++i) ASSERT_EQ(sample(i), 0) << i;
  int loud = 0;
  // A square wave sits near its peak almost throughout; asking for more than 600 of the 800
  // samples leaves room for a softer start and end.
  for (size_t i = 0; i < 800; ++i) loud += std::abs(sample(i)) > 20000;
  EXPECT_GT(loud, 600);
  // Same recipe, same bytes.
  EXPECT_EQ(wav, recipeToWav(R"({"rate": 8000, "notes": [
    { "wave": "square", "freq": 440, "duration": 0.1 }, { "wave": "rest", "duration": 0.05 },
    { "wave": "sine", "freq": "A4", "to": "A5", "duration": 0.25 } ]})",
                             "again.json"));
}

TEST(SoundRecipe, TracksMixAndTextNotesCountBeats) {
  SampleBuffer b = synthesize(readRecipe(nlohmann::json::parse(R"({
    "rate": 10000, "volume": 0.5,
    "tracks": [ { "wave": "triangle", "beat": 0.1, "notes": "C4 E4:2 - G4:0.5", "repeat": 2 },
                { "wave": "noise", "notes": [ { "duration": 0.3 } ] } ] })"),
                                         "mix.json"));
  // (1 + 2 + 1 + 0.5) beats of 0.1 s, twice: 0.9 s; the noise track is shorter.
  EXPECT_EQ(b.samples.size(), 9000u);
  float peak = 0;
  for (float s : b.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.2f);
  EXPECT_NEAR(noteFrequency("A4"), 440, 1e-9);
  EXPECT_NEAR(noteFrequency("A5"), 880, 1e-9);
  EXPECT_NEAR(noteFrequency("C4"), 261.6256, 1e-3);
  EXPECT_NEAR(noteFrequency("C#4"), noteFrequency("Db4"), 1e-9);
  EXPECT_EQ(noteFrequency("H4"), 0);
  EXPECT_EQ(noteFrequency("A"), 0);
  EXPECT_EQ(noteFrequency("A10"), 0);
}

TEST(SoundRecipe, TheGamesSoundsAllRender) {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(fs::path(HORDE_SOURCE_DATA) / "sounds")) {
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().string());
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    SampleBuffer b = synthesize(parseRecipe(text.str(), e.path().string()));
    float peak = 0;
    for (float s : b.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
    names.insert(e.path().stem().string());
  }
  for (const char* n : {"shot", "tick", "hover", "click", "hit", "pickup", "music"})
    EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
}  // namespace horde::frontend
