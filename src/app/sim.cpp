#include "app/sim.h"

#include <memory>

#include "content/input_script.h"
#include "content/state_dump.h"

namespace horde {

namespace {

RunWorld play(const SimOptions& o, const FrameWatch& watch = {}) {
  auto scenes = std::make_shared<const RunScenes>(o);
  RunWorld run = setUpWorld(scenes, openPrefStore(o.prefs, o.journal), o.seed);
  World* world = run.world.get();
  std::vector<ScriptEntry> script;
  if (!o.inputScript.empty()) script = readInputScript(o.inputScript);
  ScriptPlayer player(std::move(script));
  long long frames = o.frames;
  if (frames < 0) frames = std::max<long long>(600, static_cast<long long>(player.lastFrame()) + 1);
  float dt = static_cast<float>(1.0 / o.fps);
  world->start(o.scene);
  if (watch) watch(*world);
  for (long long f = 1; f <= frames; ++f) {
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
