// `horde play`: the game in a window. The line is read and checked here, in
// `horde` as in the window program, so that --help and mistakes are answered
// before any window library loads.
#include <cstdio>
#include <limits>
#include <memory>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/hand_over.h"
#include "app/play_world.h"
#include "app/world_setup.h"
#include "frontend/play.h"

namespace horde {

// The options write into a shared PlayOptions because parsing happens after this function has
// returned; the callbacks and the returned action each hold a share of it. The action keeps only a
// reference to `context`, which must therefore outlive the command.
Command addPlayCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand("play", "the game in a window");
  auto line = std::make_shared<PlayOptions>();
  addWorldOptions(*cmd, line->world);
  cmd->add_option("--scene-file", line->world.sceneFile,
                  "a scene file of your own in place of scene --scene (or after the last)")
      ->type_name("FILE");
  cmd->add_option("--prefs", line->prefsPath,
                  "the progress store (default: the player's own; or :memory:)")
      ->type_name("PATH");
  CLI::Option* shot = cmd->add_option("--screenshot", line->screenshot,
                                      "runs --frames frames off screen, saves the last as PNG")
                          ->type_name("FILE.png");
  cmd->add_option_function<std::string>(
         "--window",
         [line](const std::string& size) {
           // `rest` is there to catch trailing text: exactly three conversions must succeed.
           // "844x390" gives 844, 'x' and 390; "844x" stops at two, and "844x390p" reaches four,
           // so both are refused.
           int w = 0, h = 0;
           char x = 0, rest = 0;
           if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
               w < 160 || h < 90 || w > 8192 || h > 8192)
             throw CLI::ValidationError(
                 "--window", "\"" + size + "\" is not WIDTHxHEIGHT from 160x90 to 8192x8192");
           line->windowWidth = w;
           line->windowHeight = h;
         },
         "with --screenshot: the picture of a window this size (844x390: a phone on its side)")
      ->type_name("WxH")
      ->needs(shot);
  cmd->add_option("--frames", line->frames, "frames to run before the screenshot")
      ->type_name("N")
      ->transform(wholeNumber(0LL, std::numeric_limits<int>::max()))
      ->capture_default_str();
  cmd->add_option("--record", line->recordScript,
                  "writes the input played as a script when it ends")
      ->type_name("SCRIPT");
  cmd->add_flag("--fullscreen", line->fullscreen, "starts in fullscreen (F11 toggles it)");
  cmd->add_flag("--run-in-background", line->runInBackground,
                "keeps the world running while the window is minimised (tests, recording)");
  // The flag turns off a setting instead of storing true, so it needs a callback; how often it was
  // given does not matter.
  cmd->add_flag_function(
      "--no-key-hints", [line](std::int64_t) { line->keyHints = false; },
      "on-screen buttons show no keyboard keys (touch screens)");
  CLI::Option* watch = cmd->add_flag(
      "--watch", line->watch,
      "reloads the scene, its templates, pictures, sounds and dressing as they change on disk");
  CLI::Option* still =
      cmd->add_flag("--still", line->still,
                    "runs --frames frames at the fixed frame time, then stays on the last picture");
  cmd->add_flag("--draw-every-frame", line->drawEveryFrame,
                "with --still: draws each frame on the way, not only the last")
      ->needs(still);
  // The exclusion by name finds only an option already added, so this has to come after
  // --screenshot.
  watch->excludes(still)->excludes("--screenshot");
  return {cmd, [line, &context] {
            // Works on a copy, since the lines below fill in the data folder and may overwrite
            // scene and seed, and the parsed line stays as it was given.
            PlayOptions options = *line;
            if (options.world.dataDir.empty()) options.world.dataDir = defaultDataDir();
            // A missing scene or a broken script is told before any window opens, here and
            // in the window program; a saved run starts where it started.
            std::optional<SavedRun> input = readRunInput(options.world);
            // Has to run before playWorldSetUp: a saved run's scene and seed are written into
            // `options.world`, and the scenes are read with them.
            std::optional<std::vector<PrefEntry>> startPrefs;
            // Stays empty for a plain script, which then plays on the store the options name.
            if (input && input->start) startPrefs = input->start->prefs;
            // The scenes are read inside this call, so their errors surface here, while the store
            // is opened only when the returned function is called.
            WorldSetUp setUp = playWorldSetUp(options, context.host.journal, std::move(startPrefs));
            // A host without a `play` function passes the arguments on as they came. `setUp` is
            // then dropped uncalled: the scenes have been checked, but this process has opened no
            // store.
            if (!context.host.play) return handOverToWindow(context.args, context.err);
            return context.host.play(options, std::move(setUp));
          }};
}

}  // namespace horde
