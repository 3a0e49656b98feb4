// What the command-line tests share: a data folder of the test's own, and
// running a command line either in this process or as the real executable.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "support/shell.h"

namespace horde::test {

namespace fs = std::filesystem;

// A fresh folder named after the running test, removed afterwards; data
// files are written under it.
struct DataDir {
  fs::path root;
  DataDir() {
    root = fs::temp_directory_path() /
           ("horde-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
  }
  ~DataDir() { fs::remove_all(root); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  void write(const fs::path& file, const std::string& text) const {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary) << text;
  }
};

// What a command printed, and its exit code.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// The command line run in this process, as `horde ARGS` would run it.
inline Outcome cli(const std::vector<std::string>& args, PlayHost host = {}) {
  std::ostringstream out, err;
  Outcome r;
  r.code = runCli(args, out, err, host);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace horde::test
