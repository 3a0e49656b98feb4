// `horde play`: the game in a window. The line is read and checked here, in
// `horde` as in the window program, so that --help and mistakes are answered
// before any window library loads.
#include <limits>
#include <memory>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/hand_over.h"
#include "frontend/play.h"

namespace horde {

namespace {

// Receives the parsed line; the initialisers are the defaults for options left out.
struct PlayLine {
  WorldOptions world;
  std::string prefs;  // empty: the player's own store
  std::string screenshot;
  int frames = 120;
  std::string record;
  bool fullscreen = false;
  bool runInBackground = false;
  bool noKeyHints = false;
  bool still = false;
  bool drawEveryFrame = false;
};

// Translates the parsed line into what a PlayRunner takes; called only after parsing, when the
// line holds its final values.
PlayOptions playOptions(const PlayLine& line) {
  PlayOptions p;
  // The default folder is looked up only when --data was left out or empty.
  p.dataDir = line.world.dataDir.empty() ? defaultDataDir() : line.world.dataDir;
  p.orderFile = line.world.orderFile;
  p.scene = line.world.scene;
  p.seed = line.world.seed;
  p.inputScript = line.world.inputScript;
  p.prefsPath = line.prefs;
  p.screenshot = line.screenshot;
  p.frames = line.frames;
  p.recordScript = line.record;
  p.fullscreen = line.fullscreen;
  p.runInBackground = line.runInBackground;
  // The command line switches hints off while PlayOptions switches them on, so leaving the flag
  // out gives true.
  p.keyHints = !line.noKeyHints;
  p.still = line.still;
  p.drawEveryFrame = line.drawEveryFrame;
  return p;
}

}  // namespace

Command addPlayCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand("play", "the game in a window");
  // Shared because CLI11 writes into this object during the parse and the run lambda reads it
  // later, both after this function has returned.
  auto line = std::make_shared<PlayLine>();
  addWorldOptions(*cmd, line->world);
  cmd->add_option("--prefs", line->prefs,
                  "the progress store (default: the player's own; or :memory:)")
      ->type_name("PATH");
  cmd->add_option("--screenshot", line->screenshot,
                  "runs --frames frames off screen, saves the last as PNG")
      ->type_name("FILE.png");
  // The limit is int's maximum because PlayLine::frames is an int; 0 is accepted.
  cmd->add_option("--frames", line->frames, "frames to run before the screenshot")
      ->type_name("N")
      ->transform(wholeNumber(0LL, std::numeric_limits<int>::max()))
      ->capture_default_str();
  cmd->add_option("--record", line->record, "writes the input played as a script when it ends")
      ->type_name("SCRIPT");
  cmd->add_flag("--fullscreen", line->fullscreen, "starts in fullscreen (F11 toggles it)");
  cmd->add_flag("--run-in-background", line->runInBackground,
                "keeps the world running while the window is minimised (tests, recording)");
  cmd->add_flag("--no-key-hints", line->noKeyHints,
                "on-screen buttons show no keyboard keys (touch screens)");
  // Kept in a variable so that --draw-every-frame can refer to it: needs() makes the parse fail
  // when that flag comes without --still.
  CLI::Option* still =
      cmd->add_flag("--still", line->still,
                    "runs --frames frames at the fixed frame time, then stays on the last picture");
  cmd->add_flag("--draw-every-frame", line->drawEveryFrame,
                "with --still: draws each frame on the way, not only the last")
      ->needs(still);
  return {cmd, [line, &context] {
            // Constructed only for its checks; an exception from it goes to runCli, which prints
            // it and returns 2.
            RunScenes scenes(line->world);  // a missing scene is told before any window opens
            // Without a runner the original arguments are handed over, not the parsed line, since
            // a new process cannot share this one's objects. With a runner the parsed options are
            // passed directly.
            if (!context.play) return handOverToWindow(context.args, context.err);
            return context.play(playOptions(*line));
          }};
}

}  // namespace horde
