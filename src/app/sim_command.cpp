// `horde sim`: the options of a headless run and where its dump goes.
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/sim.h"
#include "app/sim_trace.h"
#include "app/usage_error.h"

namespace horde {

// Options, dump path and trace settings live in shared pointers: the parser fills them after this
// function has returned, and the action reads them later still. `context` is held by reference and
// must outlive the command.
Command addSimCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand(
      "sim", "the world headless, fixed frame time; writes a JSON dump of the end state");
  auto o = std::make_shared<SimOptions>();
  auto dump = std::make_shared<std::string>("-");
  addWorldOptions(*cmd, *o);
  cmd->add_option("--scene-file", o->sceneFile,
                  "a scene file of your own in place of scene --scene (or after the last)")
      ->type_name("FILE");
  // Without this option `frames` keeps its -1, which tells the run to choose the count itself; the
  // help text spells that choice out in place of a printed default.
  cmd->add_option(
         "--frames", o->frames,
         "frames to run (default: a saved run's own; 600, or past the script's last entry)")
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
  auto trace = std::make_shared<std::string>();
  auto traced = std::make_shared<std::string>();
  CLI::Option* traceOption =
      cmd->add_option("--trace", *trace,
                      "one JSON line per frame (0: the start) to FILE: the --trace-object as the "
                      "dump writes it, after the frame and game time (docs/dump.md)")
          ->type_name("FILE");
  cmd->add_option("--trace-object", *traced,
                  "the object to trace, by its path in the dump (\"HUD/Coins\"); the first with "
                  "it is followed until destroyed, frames without it say \"not yet\" or \"gone\"")
      ->type_name("PATH")
      ->needs(traceOption);
  // The other half of the pair: --trace-object already needs --trace, and now neither is accepted
  // alone. The lookup is by name, so --trace-object has to be added first.
  traceOption->needs("--trace-object");
  return {cmd, [o, dump, trace, traced, &context] {
            o->journal = context.host.journal;
            std::string text;
            // Stays empty without --trace, which is how checkTrace knows that there is nothing to
            // check.
            std::optional<SimTrace> traceWriter;
            std::ofstream traceFile;
            if (!trace->empty()) {
              // Opened before the run, so a path that cannot be written fails at once and not
              // after a long simulation.
              traceFile.open(*trace, std::ios::binary);
              if (!traceFile) throw UsageError("cannot write the trace to " + *trace);
              traceWriter.emplace(traceFile, *traced);
              // The watch is also called for the start, so --frames 3 writes four lines, or fewer
              // if the game quits early.
              text = runSimText(*o, [&](World& world) { traceWriter->frame(world); });
              // A failed write leaves the stream in a failed state, so this one test after the run
              // covers every line written.
              if (!traceFile.flush()) throw UsageError("cannot write the trace to " + *trace);
            } else {
              text = runSimText(*o);
            }
            // Called after the dump has been written, in both branches below: a path that never
            // matched still fails the command, but the dump is there to look up the right path in.
            auto checkTrace = [&] {
              if (traceWriter && !traceWriter->found())
                throw UsageError("--trace-object \"" + *traced +
                                 "\": no object had this path in any frame (paths as the dump "
                                 "writes them, e.g. \"Canvas/Coins\"); " +
                                 *trace + " says \"not yet\" on every line");
            };
            if (*dump == "-") {
              context.out << text << std::flush;
              checkTrace();
              return 0;
            }
            std::ofstream f(*dump, std::ios::binary);
            // A failed open makes the write fail as well, so this covers opening, writing and the
            // final flush.
            if (!(f << text) || !f.flush()) throw UsageError("cannot write the dump to " + *dump);
            checkTrace();
            return 0;
          }};
}

}  // namespace horde
