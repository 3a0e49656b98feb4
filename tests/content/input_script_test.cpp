// Input scripts: every action survives a write and a read back, the streaming file reader reads
// what the document reader reads, and bad frames and arguments are errors naming the entry.
#include "content/input_script.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/scene_reader.h"

namespace horde {
namespace {

using nlohmann::json;

// A script file in a fresh folder, removed afterwards.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) {
    std::string pattern = ::testing::TempDir() + "horde-script-XXXXXX";
    dir_ = mkdtemp(pattern.data());
    std::ofstream(path()) << text;
  }
  ~ScriptFile() { std::filesystem::remove_all(dir_); }
  std::filesystem::path path() const { return dir_ / "script.json"; }

 private:
  std::filesystem::path dir_;
};

// Both readers on the same text; they must agree.
std::vector<ScriptEntry> readBothWays(const std::string& text) {
  std::vector<ScriptEntry> fromDocument = parseInputScript(parseJsonFile(text, "s.json"), "s.json");
  ScriptFile file(text);
  std::vector<ScriptEntry> fromFile = readInputScript(file.path());
  EXPECT_EQ(inputScriptToJson(fromFile), inputScriptToJson(fromDocument)) << text;
  return fromFile;
}

const char* kEveryAction = R"([
  {"frame": 3, "press": "Canvas/Fire"}, {"frame": 4, "release": "Canvas/Fire"},
  {"frame": 1, "hover": "Menu/Play"}, {"frame": 2, "unhover": "Menu/Play"},
  {"frame": 5, "call": "Player/Phone.Jump", "arg": -2147483647},
  {"frame": 5, "call": "Player/Phone.Jump"},
  {"frame": 6, "key": "Space"}, {"frame": 6, "key": "A", "hold": true}, {"frame": 9, "keyUp": "A"},
  {"frame": 7, "axis": "Horizontal", "value": -1},
  {"frame": 8, "type": "ПРОМО", "field": "Panel/Code"}, {"frame": 8, "setText": "", "field": "P"},
  {"frame": 9, "backspace": "Panel/Code"}, {"frame": 9, "submit": "Panel/Code"},
  {"frame": 10, "slider": "Settings/Music", "value": 0.5},
  {"frame": 11, "focus": false}, {"frame": 11, "pause": true}, {"frame": 12, "quit": true},
  {"frame": 5184000, "press": "Late"}
])";

TEST(InputScript, EveryActionSurvivesWritingAndReadingBack) {
  std::vector<ScriptEntry> entries = readBothWays(kEveryAction);
  ASSERT_EQ(entries.size(), 20u);  // 19 entries and the key-up of the tapped Space
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_LE(entries[i - 1].frame, entries[i].frame);
  EXPECT_EQ(entries.back().frame, kLastScriptFrame);

  const json written = inputScriptToJson(entries);
  std::vector<ScriptEntry> again = readBothWays(written.dump());
  EXPECT_EQ(inputScriptToJson(again), written);
  // The same list under "entries" reads the same.
  EXPECT_EQ(inputScriptToJson(readBothWays(json{{"entries", written}}.dump())), written);
}

TEST(InputScript, EntriesOfOneFrameKeepTheirFileOrder) {
  std::vector<ScriptEntry> entries = readBothWays(
      R"([{"frame": 2, "press": "B"}, {"frame": 1, "press": "A"}, {"frame": 2, "press": "C"}])");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].event.target, "A");
  EXPECT_EQ(entries[1].event.target, "B");
  EXPECT_EQ(entries[2].event.target, "C");
}

// A float operation's argument is read as a float, beyond the int range too.
TEST(InputScript, AnArgumentIsReadAsAFloat) {
  for (double arg : {1e10, -3e9, 3.4e38, 2.5}) {
    std::vector<ScriptEntry> entries = readBothWays(
        R"([{"frame": 2, "call": "Z/ZombieHealth.TakeDamage", "arg": )" + json(arg).dump() + "}]");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].event.argument, arg);
  }
}

struct BadScript {
  const char* name;
  std::string text;
  const char* path;    // in the message
  const char* phrase;  // in the message
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheEntryAndWhatIsExpected) {
  const BadScript& c = GetParam();
  ScriptFile file(c.text);
  try {
    readInputScript(file.path());
    FAIL() << "accepted: " << c.text;
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), file.path().string());
    EXPECT_EQ(e.path(), c.path) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
  }
  // The document reader says the same.
  try {
    parseInputScript(parseJsonFile(c.text, "s.json"), "s.json");
    FAIL() << "accepted: " << c.text;
  } catch (const SceneError& e) {
    EXPECT_EQ(e.path(), c.path) << e.what();
  }
}

const std::string kLast = std::to_string(kLastScriptFrame);

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadScript{"FrameZero", R"([{"frame": 0, "press": "A"}])", "/0/frame", "from 1 to"},
        BadScript{"FrameNegative", R"([{"frame": -5, "press": "A"}])", "/0/frame", "from 1 to"},
        BadScript{"FrameNotWhole", R"([{"frame": 2.5, "press": "A"}])", "/0/frame", "from 1 to"},
        BadScript{"FramePastTheLast",
                  "[{\"frame\": " + std::to_string(kLastScriptFrame + 1) + ", \"press\": \"A\"}]",
                  "/0/frame", "from 1 to"},
        BadScript{"FrameInt64Max", R"([{"frame": 9223372036854775807, "key": "Space"}])",
                  "/0/frame", "from 1 to"},
        BadScript{"FrameUint64Max", R"([{"frame": 18446744073709551615, "press": "A"}])",
                  "/0/frame", "from 1 to"},
        BadScript{"TapOnTheLastFrame", "[{\"frame\": " + kLast + ", \"key\": \"Space\"}]",
                  "/0/frame", "released in the next frame"},
        BadScript{"ArgumentBeyondFloat", R"([{"frame": 1, "press": "A"},
                    {"frame": 2, "call": "Z/ZombieHealth.TakeDamage", "arg": 1e39}])",
                  "/1/arg", "a finite float, from -3.4e38 to 3.4e38"},
        BadScript{"ArgumentBelowFloat",
                  R"([{"frame": 2, "call": "Z/ZombieHealth.TakeDamage", "arg": -3.5e38}])",
                  "/0/arg", "a finite float"},
        BadScript{"NotAnObject", R"([{"frame": 1, "press": "A"}, [1, 2]])", "/1", "an object"},
        BadScript{"NotAList", R"({"entries": {"frame": 1}})", "/", "a list"},
        BadScript{"TwoActions", R"({"entries": [{"frame": 1, "press": "A", "quit": true}]})",
                  "/0/quit", "one action"}),
    [](const auto& info) { return std::string(info.param.name); });

// A document keeps the last of two equal keys; the file reader, which has read the first list
// already, refuses the second rather than play entries the document would not have.
TEST(InputScript, TwoEntryListsAreRefused) {
  ScriptFile file(R"({"entries": [{"frame": 1, "press": "A"}], "entries": 5})");
  try {
    readInputScript(file.path());
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.path(), "/entries") << e.what();
    EXPECT_NE(std::string(e.what()).find("given twice"), std::string::npos) << e.what();
  }
}

// Frames of a recording (the frontend's frame arithmetic included) stay readable up to the end.
TEST(InputScript, ALongRecordingReadsBack) {
  std::vector<ScriptEntry> entries(2);
  entries[0].frame = kLastScriptFrame;
  entries[0].event.type = InputEvent::Type::KeyDown;
  entries[0].event.name = "Space";
  entries[1] = entries[0];
  entries[1].event.type = InputEvent::Type::KeyUp;
  const json written = inputScriptToJson(entries);
  EXPECT_EQ(inputScriptToJson(readBothWays(written.dump())), written);
}

}  // namespace
}  // namespace horde
