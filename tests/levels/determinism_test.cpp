// Three levels played by their scripts must end in exactly the state stored
// in tests/golden/determinism.json: a hash of the whole end-state dump, and
// the stored keys so that a failure shows what moved. When a change to play
// is meant, store the new state with
//   HORDE_BLESS=1 build/release/test_levels --gtest_filter='*Determinism*'
// and commit the file with the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/dump.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

const std::string kGoldenFile = std::string(HORDE_GOLDEN_DIR) + "/determinism.json";

struct ScriptedRun {
  const char* name;
  int scene;
  const char* script;
  long long frames;
};

// A plain level, the one with melting blocks and elders, and the one with
// allies and jumps: between them every system of play takes part.
const ScriptedRun kRuns[] = {
    {"Level", 1, "level1.input.json", 1230},
    {"Winter", 13, "winter.input.json", 2150},
    {"YouZombie", 16, "you_zombie.input.json", 1350},
};

// FNV-1a over the dump text: small, and the same on every platform.
std::string hashOf(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

Dump endState(const ScriptedRun& run) {
  SimOptions o = sampleRun(run.scene, run.script, run.frames);
  o.shutdown = true;
  const Dump dump = runSim(o);
  Dump entry;
  entry["scene"] = run.scene;
  entry["frames"] = run.frames;
  entry["hash"] = hashOf(dump.dump());
  entry["store"] = dump["store"];
  return entry;
}

Dump readGolden() {
  std::ifstream in(kGoldenFile);
  if (!in) return Dump::object();
  return Dump::parse(in);
}

bool blessing() {
  const char* v = std::getenv("HORDE_BLESS");
  return v && std::string(v) == "1";
}

class Determinism : public ::testing::TestWithParam<ScriptedRun> {};

TEST_P(Determinism, EndStateIsAsStored) {
  const ScriptedRun& run = GetParam();
  Dump now = endState(run);
  if (blessing()) {
    // Each case rewrites its own entry, so a filtered run keeps the others.
    Dump golden = readGolden();
    golden[run.name] = now;
    std::ofstream(kGoldenFile) << golden.dump(2) << "\n";
    GTEST_SKIP() << "stored the end state of " << run.name << " in " << kGoldenFile;
  }
  Dump golden = readGolden();
  ASSERT_TRUE(golden.contains(run.name)) << "nothing stored for " << run.name << " in "
                                         << kGoldenFile << "; bless it (see the file's head)";
  const Dump& expected = golden[run.name];
  EXPECT_EQ(now["store"], expected["store"]);
  EXPECT_EQ(now["hash"], expected["hash"])
      << "the end state of " << run.name << " changed; if that is meant, bless it "
      << "(see the head of tests/levels/determinism_test.cpp)";
}

INSTANTIATE_TEST_SUITE_P(Scripted, Determinism, ::testing::ValuesIn(kRuns), RowName());

}  // namespace
}  // namespace horde::test
