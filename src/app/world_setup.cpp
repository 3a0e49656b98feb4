/*
 * Prepares what a run needs: the scenes it may load, a progress store and a seeded world.
 * RunScenes reads the build order and, when a scene file is named, lays a Replaced over it;
 * source() picks between the two, and the world is pointed at the same choice. readRunInput has to
 * come before RunScenes is constructed, since a saved run decides the scene and seed. setUpWorld
 * then joins scenes, store and world in one RunWorld that owns them together.
 */
#include "app/world_setup.h"

#include "app/usage_error.h"
#include "content/json_file.h"
#include "engine/process_state.h"
#include "game/classes.h"

namespace horde {

// The build order with one scene replaced by a file of the designer's (or,
// at the index just past the last, added after them).
class RunScenes::Replaced : public SceneSource {
 public:
  // `name_` is worked out from `doc_`, so `doc_` must stay declared before it. The order is asked
  // for a fallback name only if it has a scene at `index`; an added scene falls back to "Scene".
  Replaced(const BuildOrder& order, int index, SceneDocument doc, std::filesystem::path location)
      : order_(order),
        index_(index),
        doc_(std::move(doc)),
        location_(std::move(location)),
        name_(sceneNameOr(doc_, index < order.sceneCount() ? order.sceneName(index) : "Scene")) {}
  // With 17 scenes in the order, a replacement at index 3 leaves 17, and one at index 17 makes 18.
  int sceneCount() const override { return std::max(order_.sceneCount(), index_ + 1); }
  std::string sceneName(int i) const override { return i == index_ ? name_ : order_.sceneName(i); }
  void buildScene(int i, World& world) const override {
    if (i == index_)
      horde::buildScene(doc_, world, &order_.assets());
    else
      order_.buildScene(i, world);
  }
  int index() const { return index_; }
  const SceneDocument& document() const { return doc_; }
  const std::filesystem::path& location() const { return location_; }

 private:
  // Refers to the BuildOrder owned by the enclosing RunScenes, which declares it before
  // `replaced_` and so destroys it after.
  const BuildOrder& order_;
  int index_;
  SceneDocument doc_;
  std::filesystem::path location_;
  std::string name_;
};

RunScenes::RunScenes(const WorldOptions& o) {
  std::filesystem::path data = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  order_ = std::make_unique<BuildOrder>(data, o.orderFile);
  if (o.sceneFile.empty()) {
    checkSceneIndex(o.scene, order_->sceneCount(), o.orderFile);
    return;
  }
  // The index just past the last is let through only with a scene file: with 17 scenes, 17 adds
  // one and 18 throws.
  if (o.scene != order_->sceneCount()) checkSceneIndex(o.scene, order_->sceneCount(), o.orderFile);
  // Includes are named relative to the data folder, as in every scene.
  replaced_ = std::make_unique<Replaced>(
      *order_, o.scene, readSceneDocument(data, o.sceneFile, o.sceneFile), o.sceneFile);
}

// Lists the scene's own file first, then its includes; an index outside the scenes gives an empty
// list.
std::vector<std::filesystem::path> RunScenes::filesOf(int index) const {
  std::vector<std::filesystem::path> files;
  auto addIncludes = [&](const SceneDocument& doc) {
    for (const auto& [name, tree] : doc.includes) files.push_back(order_->dataDir() / name);
  };
  // Tested before the range check, which would turn away an added scene, whose index equals the
  // order's count.
  if (replaced_ && index == replaced_->index()) {
    files.push_back(replaced_->location());
    addIncludes(replaced_->document());
    return files;
  }
  if (index < 0 || index >= order_->sceneCount()) return files;
  files.push_back(order_->dataDir() / order_->entries()[static_cast<size_t>(index)].file);
  try {
    addIncludes(order_->document(index));
  } catch (const SceneError&) {
    // A scene that does not read names no includes; its own file is watched still.
  }
  return files;
}

// Defined here because the unique_ptr to Replaced needs the complete class, which only this file
// has.
RunScenes::~RunScenes() = default;

const SceneSource& RunScenes::source() const {
  if (replaced_) return *replaced_;
  return *order_;
}

std::unique_ptr<World> RunScenes::makeWorld(PrefStore& prefs, uint64_t seed) const {
  auto world = std::make_unique<World>(prefs, gameClasses());
  world->random().reseed(seed);
  order_->configure(*world);
  // Set after configure, so the replacement is the last source given. The world gets a bare
  // pointer, so these scenes must outlive it; setUpWorld keeps both in the RunWorld.
  if (replaced_) world->scenes().setSource(replaced_.get());
  return world;
}

std::string sceneProblem(const RunScenes& scenes, int index, uint64_t seed) {
  auto prefs = makeMemoryPrefStore();
  auto world = scenes.makeWorld(*prefs, seed);
  try {
    // Only a SceneError becomes the returned text; other exceptions pass through. The staged
    // objects are dropped on both paths, as the world is never started.
    scenes.buildScene(index, *world);
    world->discardStaged();
  } catch (const SceneError& e) {
    world->discardStaged();
    return "scene " + std::to_string(index) + " (" + scenes.sceneName(index) + "): " + e.what();
  }
  return {};
}

void checkSceneIndex(int scene, int count, const std::string& orderFile) {
  if (scene >= 0 && scene < count) return;
  // The general form would print "(0-0)" for one scene and "(0--1)" for none, so these have their
  // own wording.
  std::string has = count == 0 ? "no scenes"
                    : count == 1
                        ? "1 scene (0)"
                        : std::to_string(count) + " scenes (0-" + std::to_string(count - 1) + ")";
  throw UsageError("no scene " + std::to_string(scene) + ": the build order " + orderFile +
                   " has " + has);
}

// Changes `o` only for a script with a saved start. If that start has scene 4, an explicit --scene
// 4 passes, --scene 2 throws, and without --scene the 4 is filled in. The seed is treated alike.
std::optional<SavedRun> readRunInput(WorldOptions& o) {
  if (o.inputScript.empty()) return std::nullopt;
  SavedRun run = readSavedRun(o.inputScript);
  if (!run.start) return run;
  const RunStart& s = *run.start;
  if (o.sceneGiven && o.scene != s.scene)
    throw UsageError("--scene " + std::to_string(o.scene) + ": the run in " + o.inputScript +
                     " was played from scene " + std::to_string(s.scene) +
                     "; leave --scene out to replay it");
  if (o.seedGiven && o.seed != s.seed)
    throw UsageError("--seed " + std::to_string(o.seed) + ": the run in " + o.inputScript +
                     " was played with seed " + std::to_string(s.seed) +
                     "; leave --seed out to replay it");
  o.scene = s.scene;
  o.seed = s.seed;
  return run;
}

std::unique_ptr<PrefStore> openPrefStore(const std::string& path, SqliteJournal journal) {
  return path == ":memory:" ? makeMemoryPrefStore() : openSqlitePrefStore(path, journal);
}

RunWorld setUpWorld(std::shared_ptr<const RunScenes> scenes, std::unique_ptr<PrefStore> prefs,
                    uint64_t seed) {
  resetProcessState();  // a run starts from the state a fresh process has
  RunWorld run;
  // Made before `prefs` and `scenes` are moved from. Moving the pointers leaves the objects where
  // they are, so what the world refers to stays valid.
  run.world = scenes->makeWorld(*prefs, seed);
  run.prefs = std::move(prefs);
  run.scenes = std::move(scenes);
  return run;
}

}  // namespace horde
