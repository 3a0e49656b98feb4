// `horde sim --scene-file`: a designer's own scene, read by the same reader
// as the build order's, includes and their checks with it.
#include <gtest/gtest.h>

#include "app/sim.h"
#include "app_fixture.h"
#include "content/scene_reader.h"

namespace horde::test {
namespace {

// A data folder with one template file, and a scene file outside it.
class SceneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    data.write("data/build.json", R"({"scenes":[{"name":"Menu","file":"scenes/menu.json"}]})");
    data.write("data/scenes/menu.json", R"({"objects":[{"name":"MenuTitle"}]})");
    data.write("data/templates/t.json", R"({"objects":[{"name":"FromTemplate"}]})");
    data.write("outside.json", R"({"objects":[{"name":"Outside"}]})");
    options.dataDir = data.root / "data";
    options.sceneFile = (data.root / "own.json").string();
    options.frames = 1;
  }
  void scene(const std::string& include) {
    data.write("own.json",
               R"({"name":"Own","include":)" + include + R"(,"objects":[{"name":"Mine"}]})");
  }
  std::vector<std::string> objectNames() {
    auto dump = runSim(options);
    std::vector<std::string> names;
    for (const auto& o : dump["objects"]) names.push_back(o["path"]);
    return names;
  }

  DataDir data;
  SimOptions options;
};

TEST_F(SceneFile, ReplacesTheSceneAndTakesItsIncludesFromTheDataFolder) {
  scene(R"(["templates/t.json"])");
  EXPECT_EQ(objectNames(), (std::vector<std::string>{"FromTemplate", "Mine"}));
  EXPECT_EQ(runSim(options)["scene"]["name"], "Own");
}

TEST_F(SceneFile, OnePastTheLastSceneIsAddedAfterIt) {
  scene("[]");
  options.scene = 1;
  EXPECT_EQ(objectNames(), std::vector<std::string>{"Mine"});
  options.scene = 2;
  EXPECT_THROW(runSim(options), std::runtime_error);
}

struct BadInclude {
  const char* name;
  std::string include;  // the scene's "include"; ROOT is the test's folder
  const char* path;     // where the error is
  const char* says;
};

void PrintTo(const BadInclude& row, std::ostream* os) { *os << row.name; }

class SceneFileInclude : public SceneFile, public ::testing::WithParamInterface<BadInclude> {};

// Each of these would read a file that exists if it were not refused.
TEST_P(SceneFileInclude, IsRefusedWithFileAndPath) {
  std::string include = GetParam().include;
  if (auto at = include.find("ROOT"); at != std::string::npos)
    include.replace(at, 4, data.root.string());
  scene(include);
  try {
    runSim(options);
    FAIL() << "ran with " << include;
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), options.sceneFile);
    EXPECT_EQ(e.path(), GetParam().path);
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

const BadInclude kBadIncludes[] = {
    {"AStringForTheList", R"("templates/t.json")", "/include", "expected a list of template files"},
    {"UpOutOfTheDataFolder", R"(["../outside.json"])", "/include/0", "without \"..\""},
    {"UpThroughATemplateFolder", R"(["templates/../../outside.json"])", "/include/0",
     "without \"..\""},
    {"AbsolutePath", R"(["ROOT/data/templates/t.json"])", "/include/0",
     "named relative to the data folder"},
    {"ANumberForAName", R"(["templates/t.json", 3])", "/include/1", "expected a file name"},
};

INSTANTIATE_TEST_SUITE_P(Sim, SceneFileInclude, ::testing::ValuesIn(kBadIncludes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horde::test
