// The `horde` command line: play, sim, check, prefs, classes.
#pragma once

#include <string>
#include <vector>

namespace horde {

// Runs one command; returns the process exit code (0 ok, 2 bad input).
int runCli(const std::vector<std::string>& args);

}  // namespace horde
