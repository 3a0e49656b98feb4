// `horde sim` and `horde check` on small data folders of the test's own.
#include "app/sim.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "content/scene_reader.h"

namespace horde::test {
namespace {

// Exit code and standard output, as one text.
std::string run(const std::string& cmd) {
  ShellOutcome r = shell(cmd);
  // The exit code comes first on a line of its own, so a test can compare the whole text or just
  // its first two characters, such as "2\n".
  return std::to_string(r.code) + "\n" + r.out;
}

TEST(Sim, SameArgumentsGiveTheSameDumpByteForByte) {
  DataDir d;
  d.write("build.json", R"({"scenes":[{"name":"Drop","file":"scenes/drop.json"}]})");
  d.write("scenes/drop.json", R"({"objects":[
    {"name":"Floor","layer":"Ground","position":[0,-2],"components":[{"class":"BoxCollider","size":[10,1]}]},
    {"name":"Crate","position":[0,3],"rotation":10,"components":[{"class":"Body"},{"class":"BoxCollider"}]},
    {"name":"Sign","components":[{"class":"Label","text":"Привет"}]}]})");
  // The same options serve both runs below, so a difference between the dumps could only come from
  // state left over in the process or from an unsteady simulation.
  SimOptions o;
  o.dataDir = d.root;
  o.frames = 240;
  std::string first = runSim(o).dump(2);
  std::string second = runSim(o).dump(2);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("\"text\": \"Привет\""), std::string::npos);
  auto dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["frame"], 240);
  EXPECT_EQ(dump["scene"]["name"], "Drop");
  // The crate fell and came to rest on the floor (top at -1.5).
  double y = dump["objects"][1]["position"][1];
  // The crate's centre rests half its height above the floor's top: -1.5 + 0.5 = -1.0 for a crate
  // one unit high. The tolerance leaves room for the solver's small gap or overlap.
  EXPECT_NEAR(y, -1.0, 0.05);
  // The executable writes the same dump.
  std::string cli =
      run(std::string(HORDE_BINARY) + " sim --data " + d.root.string() + " --frames 240 --dump -");
  // The leading "0\n" is the exit code added by run, and the last newline is the one the
  // executable prints after the dump. A separate process must therefore match the in-process run
  // to the byte.
  EXPECT_EQ(cli, "0\n" + first + "\n");
}

TEST(Sim, InputScriptDrivesButtonsAndIsCheckedForErrors) {
  DataDir d;
  d.write("build.json", R"({"scenes":[{"name":"A","file":"scenes/a.json"}]})");
  d.write("scenes/a.json", R"({"objects":[{"name":"Code","components":[{"class":"TextField"}]}]})");
  // The field goes from "ab" to "abв" and back to "ab". The last letter takes two bytes in UTF-8,
  // so a backspace that removed one byte would leave a broken character behind.
  d.write("good.json",
          R"([{"frame":2,"type":"ab","field":"Code"},{"frame":3,"type":"в","field":"Code"},
                           {"frame":4,"backspace":"Code"},{"frame":5,"quit":true}])");
  d.write("bad.json", R"([{"frame":2,"presss":"Code"}])");
  SimOptions o;
  o.dataDir = d.root;
  o.inputScript = (d.root / "good.json").string();
  auto dump = runSim(o);
  // No frame count was set, so the script's quit at frame 5 is what fixes this number.
  EXPECT_EQ(dump["frame"], 5) << "quit ends the run";
  EXPECT_EQ(dump["quit"], true);
  EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["text"], "ab");
  o.inputScript = (d.root / "bad.json").string();
  try {
    runSim(o);
    FAIL();
  } catch (const SceneError& e) {
    // "/0" is the path of the script's first entry, the one with the misspelt key "presss".
    EXPECT_NE(std::string(e.what()).find("/0"), std::string::npos) << e.what();
  }
}

TEST(Check, ReportsABrokenSceneWithFileAndPath) {
  DataDir d;
  // A valid scene comes before the broken one, so the check has to go on past the first file to
  // find the error.
  d.write("build.json", R"({"scenes":[{"name":"Ok","file":"scenes/ok.json"},
                                     {"name":"Bad","file":"scenes/bad.json"}]})");
  d.write("scenes/ok.json", R"({"objects":[{"name":"A"}]})");
  d.write("scenes/bad.json",
          R"({"objects":[{"name":"A","components":[{"class":"Label","text":3}]}]})");
  std::string out = run(std::string(HORDE_BINARY) + " check --data " + d.root.string() + " 2>&1");
  EXPECT_EQ(out.substr(0, 2), "2\n") << out;
  // The path gives the object's index and its name, so the place can be found by either.
  EXPECT_NE(out.find("scenes/bad.json: /objects/0 (\"A\")/components/0/text: expected a string"),
            std::string::npos)
      << out;
  // Loading this aborted inside Box2D; the check refuses it with the range.
  d.write("scenes/bad.json",
          R"({"objects":[{"name":"Z","components":[{"class":"Body","linearDrag":-1}]}]})");
  out = run(std::string(HORDE_BINARY) + " check --data " + d.root.string() + " 2>&1");
  EXPECT_EQ(out.substr(0, 2), "2\n") << out;
  EXPECT_NE(out.find("scenes/bad.json: /objects/0 (\"Z\")/components/0/linearDrag: expected a "
                     "number from 0 to 1e+06, got -1"),
            std::string::npos)
      << out;
  // The same file with an empty object list passes, so the two failures above came from its
  // contents and not from the build order.
  d.write("scenes/bad.json", R"({"objects":[]})");
  out = run(std::string(HORDE_BINARY) + " check --data " + d.root.string() + " 2>&1");
  EXPECT_EQ(out.substr(0, 2), "0\n") << out;
}

TEST(Prefs, CommandLineReadsAndWritesTheStore) {
  DataDir d;
  std::string store = (d.root / "p.sqlite").string();
  // Each command below is a process of its own, so a value read back must have come through the
  // store file.
  std::string h = std::string(HORDE_BINARY) + " prefs --prefs " + store;
  EXPECT_EQ(run(h + " set coins 12"), "0\n");
  EXPECT_EQ(run(h + " set-float MusicPref 0.25"), "0\n");
  EXPECT_EQ(run(h + " get coins"), "0\n12\n");
  // The keys are listed in byte order, capitals first, and not in the order they were set: coins
  // was written before MusicPref. 0.25 is exact in binary, so it prints without rounding digits.
  EXPECT_EQ(run(h + " list"), "0\nMusicPref\tfloat\t0.25\ncoins\tint\t12\n");
  EXPECT_EQ(run(h + " set coins 1.5 2>/dev/null").substr(0, 2), "2\n");
  EXPECT_EQ(run(h + " clear"), "0\n");
  // After clear the list is empty yet still succeeds, leaving just the exit code.
  EXPECT_EQ(run(h + " list"), "0\n");
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// Uses the sample shipped in the data folder: "BoxColider" lacks one l, and the message must offer
// the nearest class name besides the file and path.
TEST(Check, TheBrokenSampleIsReportedWithFileAndPath) {
  std::string out = run(std::string(HORDE_BINARY) + " check --data " HORDE_SOURCE_DATA
                                                    " --order samples/broken.order.json 2>&1");
  EXPECT_EQ(out.substr(0, 2), "2\n") << out;
  EXPECT_NE(
      out.find(
          "scenes/samples/broken.json: /objects/0 (\"Ground\")/components/0/class: unknown class "
          "\"BoxColider\"; nearest known: BoxCollider"),
      std::string::npos)
      << out;
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

TEST(Classes, ListsFieldsInDeclaredOrderWithFreshValuesAndOperations) {
  std::string out = run(std::string(HORDE_BINARY) + " classes ZombieHealth");
  ASSERT_EQ(out.substr(0, 2), "0\n") << out;
  // Each line holds a name, a type and a fresh value, separated by tabs; the offsets found here
  // are compared below to check the order.
  size_t health = out.find("  health\tfloat\t1.0");
  size_t spawn = out.find("  spawnPoint\tobject\tnull");
  size_t spa = out.find("  objToSpa\ttemplate\tnull");
  EXPECT_NE(health, std::string::npos) << out;
  EXPECT_LT(health, spawn);
  EXPECT_LT(spawn, spa);
  EXPECT_NE(out.find("  TakeDamage(float)"), std::string::npos) << out;
  std::string all = run(std::string(HORDE_BINARY) + " classes");
  // The newline asks for the name at the start of a line. The exit code line that run puts in
  // front gives even the first class a newline before it.
  for (const char* name : {"Body", "Shot", "shotTwo", "Nozh", "Spawner", "Bonus", "PauseMenu"})
    EXPECT_NE(all.find(std::string("\n") + name), std::string::npos) << name;
  // Differs from ZombieHealth in the case of one letter, and must be refused: class names are
  // matched case-sensitively.
  EXPECT_EQ(run(std::string(HORDE_BINARY) + " classes Zombiehealth 2>&1").substr(0, 2), "2\n");
}

}  // namespace
}  // namespace horde::test
