/*
 * Looks for the window program in the folder of the running executable and swaps this process for
 * it with execv.
 */
#include "app/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace horde {

int handOverToWindow(const std::vector<std::string>& args, std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  fs::path window = self.parent_path() / kWindowProgram;
  if (ec || access(window.c_str(), X_OK) != 0) {
    err << "horde: this build has no window program (" << window.string()
        << "); use `horde sim` to run the game headless\n";
    return 2;
  }
  std::vector<char*> argv;
  // By convention argv starts with the program itself, and execv needs the closing null. The
  // pointers borrow from window and args, which must stay unchanged until the call.
  argv.push_back(const_cast<char*>(window.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A successful execv discards buffered output, so it is written out first.
  std::cout.flush();
  std::cerr.flush();
  err.flush();
  execv(window.c_str(), argv.data());
  err << "horde: cannot start " << window.string() << ": " << std::strerror(errno) << "\n";
  return 2;
}

}  // namespace horde
