// The `horde` command line: play, sim, check, prefs, classes.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "content/run_world.h"
#include "engine/pref_store.h"

namespace horde {

struct PlayOptions;

// Plays the game in a window, on the world `setUp` makes when the window is
// ready for it.
using PlayRunner = int (*)(const PlayOptions&, WorldSetUp setUp);

// The program the command line runs in. The window program and the page pass
// their runner; `horde` passes none and hands `play` over to the window
// program beside it, so that the headless commands never load the window's
// libraries.
struct PlayHost {
  PlayRunner play = nullptr;
  // How every progress store of the run keeps its journal.
  SqliteJournal journal = SqliteJournal::Wal;
};

// Runs one command (`args` without the program's name); returns the exit
// code: 0 done, 1 a failure the command reports (no such key), 2 bad input.
int runCli(const std::vector<std::string>& args, std::ostream& out = std::cout,
           std::ostream& err = std::cerr, PlayHost host = {});

}  // namespace horde
