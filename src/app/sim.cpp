/*
 * Runs a world without a window at one fixed frame time and dumps its end state as a JSON tree or
 * as text. Both entry points share one helper, which reads the input first, then builds scenes,
 * store and world, and steps the frames. A saved run's start supplies the scene and seed, and also
 * the frame count when none was asked for.
 */
#include "app/sim.h"

#include <memory>
#include <optional>

#include "content/input_script.h"
#include "content/state_dump.h"

namespace horde {

namespace {

// Takes the options by value because readRunInput may change their scene and seed.
RunWorld play(SimOptions o, const FrameWatch& watch = {}) {
  std::optional<SavedRun> input = readRunInput(o);
  auto scenes = std::make_shared<const RunScenes>(o);
  std::unique_ptr<PrefStore> prefs = openPrefStore(o.prefs, o.journal);
  // A saved run replays on the store it started with, unless a store file is named.
  if (input && input->start && o.prefs == ":memory:") restorePrefs(input->start->prefs, *prefs);
  RunWorld run = setUpWorld(scenes, std::move(prefs), o.seed);
  World* world = run.world.get();
  std::vector<ScriptEntry> script;
  if (input) script = std::move(input->entries);
  ScriptPlayer player(std::move(script));
  long long frames = o.frames;
  if (frames < 0 && input && input->start) frames = static_cast<long long>(input->start->frames);
  // A script whose last entry is at frame 900 gets 901 frames; one ending at frame 100 still gets
  // 600.
  if (frames < 0) frames = std::max<long long>(600, static_cast<long long>(player.lastFrame()) + 1);
  float dt = static_cast<float>(1.0 / o.fps);
  world->start(o.scene);
  if (watch) watch(*world);
  for (long long f = 1; f <= frames; ++f) {
    // Input is queued before the frame runs, so an entry for frame f acts in frame f.
    player.queueFrame(static_cast<uint64_t>(f), world->input());
    world->runFrame(dt);
    if (watch) watch(*world);
    if (world->app().quitRequested) break;
  }
  if (o.shutdown || world->app().quitRequested) world->shutdown();
  return run;
}

}  // namespace

nlohmann::ordered_json runSim(const SimOptions& o) { return dumpWorld(*play(o).world); }

std::string runSimText(const SimOptions& o, const FrameWatch& watch) {
  return dumpWorldText(*play(o, watch).world, 2) + "\n";
}

}  // namespace horde
