// The `horde` command line: play, sim, check, prefs, classes.
#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace horde {

struct PlayOptions;

// Plays the game in a window. The window program passes its own; `horde`
// passes none and hands `play` over to the window program beside it, so
// that the headless commands never load the window's libraries.
using PlayRunner = int (*)(const PlayOptions&);

// Runs one command (`args` without the program's name); returns the exit
// code: 0 done, 1 a failure the command reports (no such key), 2 bad input.
int runCli(const std::vector<std::string>& args, std::ostream& out = std::cout,
           std::ostream& err = std::cerr, PlayRunner play = nullptr);

}  // namespace horde
