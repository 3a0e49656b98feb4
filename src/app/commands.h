// The commands of `horde`, each adding itself to the command line. A
// command's `run` is called once the whole line has been read and checked.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace horde {

struct CliContext {
  std::ostream& out;
  std::ostream& err;
  PlayHost host;
  const std::vector<std::string>& args;  // the whole line, for handing `play` over
};

struct Command {
  CLI::App* app;
  std::function<int()> run;
};

Command addPlayCommand(CLI::App& cli, const CliContext& context);
Command addSimCommand(CLI::App& cli, const CliContext& context);
Command addCheckCommand(CLI::App& cli, const CliContext& context);
Command addPrefsCommand(CLI::App& cli, const CliContext& context);
Command addClassesCommand(CLI::App& cli, const CliContext& context);

}  // namespace horde
