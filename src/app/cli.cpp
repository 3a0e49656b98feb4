/*
 * Turns a command line into an exit code. Each add function declares its options on the parser and
 * returns a closure; parsing fills the options, and only then is the closure of the chosen command
 * run. Parse failures and exceptions from a command end as a message on `err` and exit code 2.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/commands.h"
#include "app/usage_error.h"
#include "content/scene_reader.h"
#include "engine/text_format.h"

namespace horde {

namespace {

// "horde sim: --frames: expects ..." and where to read more.
std::string failure(const CLI::App* app, const CLI::Error& e) {
  // Follows the subcommands actually parsed down to the deepest, so a mistake in `horde prefs set`
  // is reported under that full name.
  std::string where = "horde";
  for (const CLI::App* sub = app; sub;) {
    auto chosen = sub->get_subcommands();
    if (chosen.empty()) break;
    sub = chosen.front();
    where += " " + sub->get_name();
  }
  return where + ": " + e.what() + "\n(`" + where + " --help` lists what it takes)\n";
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           PlayHost host) {
  CLI::App app("Horde, a side-on 2D zombie shooter.", "horde");
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("horde ") + HORDE_VERSION);
  app.failure_message(failure);
  app.get_formatter()->column_width(30);
  // Command closures keep a reference to this local, so they must run before `runCli` returns.
  CliContext context{out, err, host, args};
  // A line that names its command builds that command's options alone: building every
  // command's was a tenth of a short run in the page, most of it code run only there.
  using AddCommand = Command (*)(CLI::App&, const CliContext&);
  static constexpr std::pair<const char*, AddCommand> kCommands[] = {
      {"play", &addPlayCommand},   {"sim", &addSimCommand},         {"check", &addCheckCommand},
      {"prefs", &addPrefsCommand}, {"classes", &addClassesCommand},
  };
  // Points into the table itself, which is why comparing pointers with `!=` below is enough. It
  // stays null for `help`, `--help` or a mistyped name, and then all commands are built, so that
  // help and the list of commands are complete.
  const char* only = nullptr;
  for (const auto& [name, add] : kCommands)
    if (!args.empty() && args[0] == name) only = name;
  std::vector<Command> commands;
  for (const auto& [name, add] : kCommands) {
    if (only && only != name) continue;
    commands.push_back(add(app, context));
    if (commands.back().app->get_name() != name)
      throw std::logic_error(std::string("the command table names \"") + name +
                             "\" for the command \"" + commands.back().app->get_name() + "\"");
  }
  CLI::App* help = app.add_subcommand("help", "this list of commands, or what COMMAND takes");
  std::vector<std::string> helpWith;
  help->add_option("COMMAND", helpWith, "a command (and its subcommand), as in `help prefs set`");

  // Also guards the uses of `args[0]` below.
  if (args.empty()) {
    err << app.help();
    return 2;
  }
  // The empty filter asks for all declared subcommands; without an argument the call would return
  // only parsed ones, none at this point.
  auto all = app.get_subcommands(std::function<bool(CLI::App*)>{});
  auto named = [&](const CLI::App* c) { return c->get_name() == args[0]; };
  // Options such as `--version` are left to the parser. An empty first argument reads as '\0' here
  // and is reported as an unknown command.
  if (args[0][0] != '-' && std::none_of(all.begin(), all.end(), named)) {
    err << "horde: unknown command \"" << args[0] << "\"; the commands are";
    for (const CLI::App* c : all) err << " " << c->get_name();
    err << "\n(`horde --help` says what each does)\n";
    return 2;
  }
  try {
    // CLI11 takes a vector of arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as exceptions, with code 0; the parser's other codes
    // all become 2.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }
  try {
    for (const Command& c : commands)
      if (*c.app) return c.run();
    if (*help && !helpWith.empty()) {
      // `horde help prefs set` is `horde prefs set --help`.
      helpWith.push_back("--help");
      // The words after `help` become a new command line, so this call builds just the command
      // they name.
      return runCli(helpWith, out, err, host);
    }
    // App::help would describe the `help` command itself.
    out << app.get_formatter()->make_help(&app, "horde", CLI::AppFormatMode::Normal);
    return *help ? 0 : 2;
  } catch (const UsageError& e) {
    std::string name = "horde";
    for (const Command& c : commands)
      if (*c.app) name += " " + c.app->get_name();
    err << name << ": " << forTerminal(e.what()) << "\n";
    return 2;
  } catch (const SceneError& e) {
    err << "horde: error: " << forTerminal(e.what()) << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "horde: " << forTerminal(e.what()) << "\n";
    return 2;
  }
}

}  // namespace horde
