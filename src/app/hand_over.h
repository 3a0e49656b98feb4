// `horde play` runs in a program of its own, horde-window, installed beside
// `horde`: only it links the window, sound and font libraries, so the
// headless commands start without loading them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace horde {

// The window program's file name.
inline constexpr const char* kWindowProgram = "horde-window";

// Replaces this process by the window program beside the running
// executable, with the same command line `args`. Returns only when that is
// impossible, with exit code 2 after saying why on `err`.
int handOverToWindow(const std::vector<std::string>& args, std::ostream& err);

}  // namespace horde
