// The build order names each scene once: a second scene of the same name was
// once accepted and never reachable by name.
#include "content/build_order.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace horde::test {
namespace {

namespace fs = std::filesystem;

TEST(BuildOrder, TwoScenesOfOneNameAreRefusedAtTheSecond) {
  fs::path dir = fs::temp_directory_path() / ("horde-order-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Menu", "file": "a.json"},
      {"name": "Level", "file": "b.json"}, {"name": "Menu", "file": "c.json"}]})";
  try {
    BuildOrder order(dir);
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), "build.json");
    EXPECT_EQ(e.path(), "/scenes/2/name");
    EXPECT_NE(std::string(e.what()).find("\"Menu\" is already used by /scenes/0"),
              std::string::npos)
        << e.what();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace horde::test
