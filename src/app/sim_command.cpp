// `horde sim`: the options of a headless run and where its dump goes.
#include <fstream>
#include <limits>
#include <memory>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/sim.h"
#include "app/usage_error.h"

namespace horde {

Command addSimCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand(
      "sim", "the world headless, fixed frame time; writes a JSON dump of the end state");
  auto o = std::make_shared<SimOptions>();
  auto dump = std::make_shared<std::string>("-");
  addWorldOptions(*cmd, *o);
  cmd->add_option("--scene-file", o->sceneFile,
                  "a scene file of your own in place of scene --scene (or after the last)")
      ->type_name("FILE");
  cmd->add_option("--frames", o->frames,
                  "frames to run (default: 600, or past the input script's last entry)")
      ->type_name("N")
      ->transform(wholeNumber(0LL, std::numeric_limits<long long>::max()));
  cmd->add_option("--fps", o->fps, "frames per game second")
      ->type_name("F")
      ->check(numberAbove(0, 10000))
      ->capture_default_str();
  cmd->add_option("--prefs", o->prefs, "the progress store; :memory: keeps it for this run only")
      ->type_name("PATH")
      ->capture_default_str();
  cmd->add_option("--dump", *dump, "where the dump goes; - is the standard output")
      ->type_name("FILE")
      ->capture_default_str();
  cmd->add_flag("--shutdown", o->shutdown, "disable every behaviour before the dump");
  return {cmd, [o, dump, &context] {
            o->journal = context.host.journal;
            std::string text = runSimText(*o);
            if (*dump == "-") {
              context.out << text << std::flush;
              return 0;
            }
            std::ofstream f(*dump, std::ios::binary);
            if (!(f << text) || !f.flush()) throw UsageError("cannot write the dump to " + *dump);
            return 0;
          }};
}

}  // namespace horde
