// `horde`: the headless commands; `play` is handed over to the window program.
#include "app/cli.h"

int main(int argc, char** argv) {
  return horde::runCli(std::vector<std::string>(argv + 1, argv + argc));
}
