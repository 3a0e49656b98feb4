// Reading a whole file: its bytes as they are, whatever size the file
// system reports, and nothing for what cannot be read.
#include "content/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace horde::test {
namespace {

namespace fs = std::filesystem;

TEST(TextFile, ReadsEveryByteOfFilesLargeEmptyAndOfUnknownSize) {
  fs::path dir = fs::path(::testing::TempDir()) / ("horde-text-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string large(100000, 'x');
  for (size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>(i % 256);  // NULs too
  std::ofstream(dir / "large.bin", std::ios::binary) << large;
  std::ofstream(dir / "empty.json", std::ios::binary);
  EXPECT_EQ(readTextFile(dir / "large.bin"), large);
  EXPECT_EQ(readTextFile(dir / "empty.json"), "");
  // A file whose size the system gives as 0 is read to its end.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(readTextFile("/proc/self/cmdline"), expected);
  EXPECT_EQ(readTextFile(dir / "missing.json"), std::nullopt);
  EXPECT_EQ(readTextFile(dir), std::nullopt);  // a folder opens, but is no file to read
  fs::remove_all(dir);
}

}  // namespace
}  // namespace horde::test
