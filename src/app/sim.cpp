#include "app/sim.h"

#include <memory>

#include "content/build_order.h"
#include "content/input_script.h"
#include "content/state_dump.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

namespace horde {

namespace {

// The build order with one scene replaced by a file of the designer's.
class OverriddenOrder : public SceneSource {
 public:
  OverriddenOrder(const BuildOrder& order, int index, SceneDocument doc)
      : order_(order), index_(index), doc_(std::move(doc)) {
    name_ = doc_.json.is_object() && doc_.json.contains("name") && doc_.json["name"].is_string()
                ? doc_.json["name"].get<std::string>()
                : (index < order.sceneCount() ? order.sceneName(index) : "Scene");
  }
  int sceneCount() const override { return std::max(order_.sceneCount(), index_ + 1); }
  std::string sceneName(int i) const override { return i == index_ ? name_ : order_.sceneName(i); }
  void buildScene(int i, World& world) const override {
    if (i == index_)
      horde::buildScene(doc_, world, &order_.assets());
    else
      order_.buildScene(i, world);
  }

 private:
  const BuildOrder& order_;
  int index_;
  SceneDocument doc_;
  std::string name_;
};

}  // namespace

nlohmann::ordered_json runSim(const SimOptions& o) {
  resetProcessState();
  BuildOrder order(o.dataDir, o.orderFile);
  std::unique_ptr<OverriddenOrder> overridden;
  if (!o.sceneFile.empty()) {
    SceneDocument doc{o.sceneFile, readJsonFile(o.sceneFile), {}};
    // Includes are named relative to the data folder, as in every scene.
    if (doc.json.is_object() && doc.json.contains("include") && doc.json["include"].is_array())
      for (auto& inc : doc.json["include"])
        if (inc.is_string())
          doc.includes.emplace_back(inc.get<std::string>(),
                                    readJsonFile(o.dataDir / inc.get<std::string>()));
    overridden = std::make_unique<OverriddenOrder>(order, o.scene, std::move(doc));
  }
  std::unique_ptr<PrefStore> prefs =
      o.prefs == ":memory:" ? makeMemoryPrefStore() : openSqlitePrefStore(o.prefs);
  World world(*prefs, gameClasses());
  world.random().reseed(o.seed);
  order.configure(world);
  if (overridden) world.scenes().setSource(overridden.get());
  std::vector<ScriptEntry> script;
  if (!o.inputScript.empty()) script = readInputScript(o.inputScript);
  ScriptPlayer player(std::move(script));
  long long frames = o.frames;
  if (frames < 0) frames = std::max<long long>(600, static_cast<long long>(player.lastFrame()) + 1);
  float dt = static_cast<float>(1.0 / o.fps);
  world.start(o.scene);
  for (long long f = 1; f <= frames; ++f) {
    player.queueFrame(static_cast<uint64_t>(f), world.input());
    world.runFrame(dt);
    if (world.app().quitRequested) break;
  }
  if (o.shutdown || world.app().quitRequested) world.shutdown();
  nlohmann::ordered_json dump = dumpWorld(world);
  return dump;
}

}  // namespace horde
