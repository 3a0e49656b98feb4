// `horde check`: every scene of a build order built once, errors listed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "app/commands.h"
#include "content/picture_folder.h"
#include "content/sound_recipe.h"
#include "engine/text_format.h"

namespace horde {

namespace {

// Tries every scene even after one fails, so one run lists all broken scenes. Scene errors and
// file errors are counted apart, and either kind alone makes the exit code 2.
int check(const WorldOptions& o, const CliContext& context) {
  RunScenes scenes(o);
  const BuildOrder& order = scenes.order();
  int errors = 0;
  for (int i = 0; i < order.sceneCount(); ++i) {
    // An empty string means the scene built without trouble; each scene adds at most one to
    // `errors`.
    if (std::string problem = sceneProblem(scenes, i, o.seed); !problem.empty()) {
      context.err << "error: " << forTerminal(problem) << "\n";
      ++errors;
    }
  }
  // The window's pictures and dressing, read as it reads them before its first frame.
  std::vector<std::string> problems;
  // Both folder readers are handed the same `problems` list, so its size below covers pictures and
  // sounds together.
  PictureFolder pictures = readPictureFolder(order.dataDir() / "sprites", &problems);
  std::map<std::string, SoundRecipe> sounds =
      readRecipeFolder(order.dataDir() / "sounds", &problems);
  for (const std::string& p : problems) context.err << "error: " << forTerminal(p) << "\n";
  // With 2 bad scenes and 1 bad file both summary lines are printed; with bad files alone, only
  // the second.
  if (errors || !problems.empty()) {
    if (errors) context.err << errors << " of " << order.sceneCount() << " scenes have errors\n";
    if (!problems.empty())
      context.err << problems.size() << " picture, dressing or sound files have errors\n";
    return 2;
  }
  context.out << "ok: " << order.sceneCount() << " scenes of "
              << (order.dataDir() / o.orderFile).string() << ", " << pictures.images.size()
              << " pictures and " << sounds.size() << " sounds are valid\n";
  return 0;
}

}  // namespace

Command addCheckCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd =
      cli.add_subcommand("check", "validates every scene of the build order; exit 0 when clean");
  // Shared with the closure below, because parsing fills these options after this function has
  // returned.
  auto o = std::make_shared<WorldOptions>();
  addDataOptions(*cmd, *o);
  return {cmd, [o, &context] { return check(*o, context); }};
}

}  // namespace horde
