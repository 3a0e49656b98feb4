// The browser page's program: the window program's command line, with every
// progress store kept in a rollback journal, as the page copies the store to
// IndexedDB file by file between frames.
#include "app/cli.h"
#include "frontend/play.h"

int main(int argc, char** argv) {
  return horde::runCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                       {&horde::runPlay, horde::SqliteJournal::Rollback});
}
