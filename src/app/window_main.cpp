// horde-window: `horde play` in the program that links the window, sound and
// font libraries. It reads the same command line as `horde`.
#include "app/cli.h"
#include "frontend/play.h"

int main(int argc, char** argv) {
  return horde::runCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                       {&horde::runPlay, horde::SqliteJournal::Wal});
}
