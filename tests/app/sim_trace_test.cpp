// `horde sim --trace`: one object's state per frame, line k equal to what the
// dump of a run of k frames writes for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/sim.h"
#include "app_fixture.h"

namespace horde::test {
namespace {

// Runs `horde sim --trace` through the command line and checks its output file against separate
// in-process runs. Line k of a trace stands for frame k, counting from 0, so a sampled line can be
// compared with the dump of a fresh run that stops after k frames. The first test does this on a
// shipped level for an object that appears and later goes away; the second covers refused
// arguments and a child object's path. Files are read in binary, so comparisons see the bytes as
// written.
std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Level 1 with its sample script: the first zombie comes at frame 301, takes
// five shots and is gone from frame 346.
TEST(SimTrace, LinesEqualTheDumpsObjectAtTheSameFrames) {
  DataDir d;
  const std::string data = HORDE_SOURCE_DATA;
  const std::string script = data + "/samples/level1.input.json";
  const long long frames = 400;
  auto trace = [&](const std::string& file) {
    return cli({"sim", "--data", data, "--scene", "1", "--input", script, "--frames",
                std::to_string(frames), "--dump", (d.root / "end.json").string(), "--trace",
                (d.root / file).string(), "--trace-object", "Zombie"});
  };
  Outcome r = trace("a.jsonl");
  ASSERT_EQ(r.code, 0) << r.err;
  // The same command again, differing only in the trace file's name: equal inputs must give
  // byte-equal traces.
  ASSERT_EQ(trace("b.jsonl").code, 0);
  EXPECT_EQ(readAll(d.root / "a.jsonl"), readAll(d.root / "b.jsonl"));
  std::vector<std::string> trace_lines = lines(d.root / "a.jsonl");
  ASSERT_EQ(trace_lines.size(), static_cast<size_t>(frames + 1)) << "frame 0, then every frame";

  SimOptions o;
  o.dataDir = data;
  o.scene = 1;
  o.inputScript = script;
  long long firstSeen = -1, lastSeen = -1;
  double firstHealth = 0, lastHealth = 0;
  // The samples sit on both sides of each edge: 300 and 346 without the zombie, 301 and 345 with
  // it.
  for (long long k : {0LL, 300LL, 301LL, 320LL, 345LL, 346LL, 400LL}) {
    SCOPED_TRACE("frame " + std::to_string(k));
    o.frames = k;
    auto dump = runSim(o);
    auto line = nlohmann::ordered_json::parse(trace_lines[static_cast<size_t>(k)]);
    EXPECT_EQ(line["frame"], dump["frame"]);
    EXPECT_EQ(line["gameTime"], dump["gameTime"]);
    nlohmann::ordered_json object;
    for (auto& candidate : dump["objects"])
      if (candidate["path"] == "Zombie") {
        object = candidate;
        break;
      }
    // A frame without the object still has its line, which keeps index and frame number equal;
    // "absent" tells before from after.
    if (object.is_null()) {
      EXPECT_EQ(line["absent"], k < 301 ? "not yet" : "gone");
      EXPECT_EQ(line["path"], "Zombie");
      continue;
    }
    // The dump holds these two beside its objects, not inside them, so they go before the texts
    // are compared.
    line.erase("frame");
    line.erase("gameTime");
    // The same keys in the same order, the same values written the same way.
    EXPECT_EQ(line.dump(), object.dump());
    // firstSeen is still -1 at frame 301, so that health lands in firstHealth; 320 and then 345 go
    // to lastHealth. Setting firstSeen before this loop would leave firstHealth at 0.
    for (auto& c : object["components"])
      if (c["class"] == "ZombieHealth")
        (firstSeen < 0 ? firstHealth : lastHealth) = c["fields"]["health"];
    if (firstSeen < 0) firstSeen = k;
    lastSeen = k;
  }
  EXPECT_EQ(firstSeen, 301);
  EXPECT_EQ(lastSeen, 345);
  EXPECT_LT(lastHealth, firstHealth) << "the trace shows the fight";
}

TEST(SimTrace, RefusesWhatCannotBeTraced) {
  DataDir d;
  d.write("build.json", R"({"scenes":[{"name":"A","file":"scenes/a.json"}]})");
  d.write("scenes/a.json", R"({"objects":[{"name":"Box","children":[{"name":"Lid"}]}]})");
  const std::string root = d.root.string();
  const std::string file = (d.root / "t.jsonl").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--trace", file}, "--trace requires --trace-object"},
      {{"--trace-object", "Box"}, "--trace-object requires --trace"},
      {{"--trace", file, "--trace-object", "Lid"}, "\"Lid\": no object had this path"},
      {{"--trace", root + "/no/such/dir/t.jsonl", "--trace-object", "Box"},
       "cannot write the trace to"},
  };
  // Each case adds its arguments to a command that is otherwise complete, so the error comes from
  // the trace options alone. "Lid" fails because the object's path is "Box/Lid".
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        "sim", "--data", root, "--frames", "3", "--dump", (d.root / "d.json").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = cli(args);
    EXPECT_EQ(r.code, 2) << c.error;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // A child is named by its whole path; the dump is written even so.
  Outcome r = cli({"sim", "--data", root, "--frames", "3", "--dump", (d.root / "d.json").string(),
                   "--trace", file, "--trace-object", "Box/Lid"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Frames 0 to 3, so index 3 is the last frame.
  EXPECT_EQ(lines(file).size(), 4u);
  EXPECT_EQ(
      lines(file)[3],
      R"({"frame":3,"gameTime":0.050000004,"path":"Box/Lid","tag":"Untagged","layer":"Default",)"
      R"("active":true,"position":[0.0,0.0,0.0]})");
}

}  // namespace
}  // namespace horde::test
