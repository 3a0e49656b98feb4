// Saved runs: the run record beside an input script's entries, written and
// read back exactly (floats and whole numbers to the bit), and each fault of
// a record refused with where it is.
#include "content/saved_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "content/json_file.h"

namespace horde {
namespace {

// The values are chosen to break a careless round trip: a name with quotes, a seed too large for a
// double to hold exactly, the smallest 32-bit integer, and floats that are NaN, infinite or
// denormal, of which the first two have no JSON number at all.
TEST(SavedRun, WrittenAndReadBackExactly) {
  RunStart start;
  start.scene = 4;
  start.sceneName = "Winter \"Night\"";
  start.seed = std::numeric_limits<uint64_t>::max();
  start.frames = 900;
  start.prefs = {{"coins", int32_t{-2147483647 - 1}},
                 {"music", 0.1f},
                 {"odd", std::numeric_limits<float>::quiet_NaN()},
                 {"far", -std::numeric_limits<float>::infinity()},
                 {"tiny", std::numeric_limits<float>::denorm_min()}};
  std::vector<ScriptEntry> entries = parseInputScript(
      nlohmann::json::parse(R"([{"frame": 3, "key": "Space"}, {"frame": 900, "press": "Fire"}])"),
      "x");
  std::string text = savedRunText(start, entries);
  SavedRun back = parseSavedRunText(text, "run.json");
  // An assertion, not an expectation, because the lines below dereference the start.
  ASSERT_TRUE(back.start);
  EXPECT_EQ(back.start->scene, 4);
  EXPECT_EQ(back.start->sceneName, start.sceneName);
  EXPECT_EQ(back.start->seed, start.seed);
  EXPECT_EQ(back.start->frames, 900u);
  ASSERT_EQ(back.start->prefs.size(), start.prefs.size());
  for (size_t i = 0; i < start.prefs.size(); ++i) {
    const PrefEntry &a = start.prefs[i], &b = back.start->prefs[i];
    EXPECT_EQ(a.key, b.key);
    // The kinds must agree before the values are fetched, as std::get throws when asked for the
    // alternative that is not held.
    ASSERT_EQ(a.value.index(), b.value.index()) << a.key;
    // Index 0 is the integer. Floats are compared as bit patterns because NaN never equals itself
    // and == would also take -0.0 for 0.0.
    if (a.value.index() == 0)
      EXPECT_EQ(std::get<int32_t>(a.value), std::get<int32_t>(b.value));
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(std::get<float>(a.value)),
                std::bit_cast<uint32_t>(std::get<float>(b.value)))
          << a.key;
  }
  EXPECT_EQ(inputScriptToJson(back.entries), inputScriptToJson(entries));
  // Comparing the text as well catches a change of order or spelling that the field checks would
  // let through.
  EXPECT_EQ(savedRunText(*back.start, back.entries), text) << "a second save writes the same";
  // A plain script has no record.
  EXPECT_FALSE(parseSavedRunText(R"([{"frame": 1, "key": "A"}])", "plain.json").start);
}

// Each row breaks one thing in the record and expects the path of that fault and a piece of its
// message.
TEST(SavedRun, FaultsOfTheRecordAreRefusedWithWhere) {
  struct Case {
    // Raw JSON, spliced in below as the value of "run".
    const char* run;
    const char* path;
    const char* what;
  } cases[] = {
      {R"("scene 1")", "/run", "expected the run's start"},
      {R"({"seed": 1, "frames": 10})", "/run/scene", "whole number"},
      {R"({"scene": -1, "seed": 1, "frames": 10})", "/run/scene", "whole number"},
      {R"({"scene": 1, "seed": 1.5, "frames": 10})", "/run/seed", "whole number"},
      {R"({"scene": 1, "seed": 1, "frames": 99999999999})", "/run/frames", "whole number"},
      {R"({"scene": 1, "seed": 1, "frames": 2})", "/run/frames", "before its entry for frame 5"},
      {R"({"scene": 1, "seed": 1, "frames": 10, "prefs": {}})", "/run/prefs", "a list"},
      {R"({"scene": 1, "seed": 1, "frames": 10, "prefs": [{"key": "a"}]})", "/run/prefs/0",
       "\"int\" or \"float\""},
      {R"({"scene": 1, "seed": 1, "frames": 10, "prefs": [{"key": "a", "int": 3000000000}]})",
       "/run/prefs/0/int", "32-bit"},
      {R"({"scene": 1, "seed": 1, "frames": 10, "prefs": [{"key": "a", "floatBits": "7fc0"}]})",
       "/run/prefs/0/floatBits", "8 hex digits"},
  };
  for (const Case& c : cases) {
    // Every record gets the same entry at frame 5. That is why a run of 2 frames is refused as
    // ending before its entry, while the rows testing other faults use 10 frames.
    std::string text =
        std::string(R"({"run": )") + c.run + R"(, "entries": [{"frame": 5, "key": "A"}]})";
    try {
      parseSavedRunText(text, "run.json");
      // Records the failure without leaving the test, so the remaining rows are still tried.
      ADD_FAILURE() << "taken: " << c.run;
    } catch (const SceneError& e) {
      EXPECT_EQ(e.path(), c.path) << c.run;
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace horde
