/*
 * Brings changed scene, picture and sound files into a running world. poll() sorts the changed
 * files by folder, reads the pictures or sounds again, and rebuilds from the scene files. Without
 * an input script the running scene is loaded again in place; with one, a new world is run from
 * its first frame to the frame the old one had reached, and then takes its place. Errors are kept
 * by kind until that kind reads well again, and the Update tells the caller what changed.
 */
#include "content/live_reload.h"

#include "content/picture_folder.h"
#include "content/sound_recipe.h"

namespace horde {

namespace fs = std::filesystem;

namespace {

// Null when the world's scenes come from some other source than files; callers must allow for
// that.
std::shared_ptr<const SceneFiles> filesOf(const RunWorld& run) {
  return std::dynamic_pointer_cast<const SceneFiles>(run.scenes);
}

// What sounds in a world without a mixer: the looping and music clips its
// sources play, and the listener.
class SoundMemory : public AudioSink {
 public:
  // A layered play, or one on a source that neither loops nor is music, leaves no entry. A second
  // kept play on the same source replaces its clip.
  void play(AudioSource& source, const SoundClip& clip, bool layered) override {
    if (!layered && (source.loop || source.music)) sounding_[&source] = clip;
  }
  void stop(AudioSource& source) override { sounding_.erase(&source); }
  void sourceVolumeChanged(AudioSource&) override {}
  void listenerChanged(float volume, bool paused) override { listener_ = {volume, paused}; }
  // The keys are bare pointers, so a source that goes must leave the map before tell() hands them
  // out.
  void sourceGone(AudioSource& source) override { sounding_.erase(&source); }

  void tell(LiveReload::Update& update) const {
    update.sounding.assign(sounding_.begin(), sounding_.end());
    update.listener = listener_;
  }

 private:
  std::map<AudioSource*, SoundClip> sounding_;
  std::optional<AudioListener> listener_;
};

std::vector<std::string> asErrors(std::vector<std::string> lines) {
  for (std::string& line : lines) line = "error: " + line;
  return lines;
}

}  // namespace

LiveReload::LiveReload(const RunWorld& run, const WorldOptions& options, float frameTime,
                       FileWatch::Mode mode, FileWatch::Clock::duration settle)
    : options_(options), frameTime_(frameTime), watch_(mode, settle) {
  if (!run.remake) throw std::logic_error("live reload needs a world its host can remake");
  std::shared_ptr<const SceneFiles> files = filesOf(run);
  fs::path data = files ? files->dataDir() : options.dataDir;
  sprites_ = FileWatch::watchedPath(data / "sprites");
  sounds_ = FileWatch::watchedPath(data / "sounds");
  watch_.watchFolder(data);  // the build order and settings
  watch_.watchFolder(sprites_);
  watch_.watchFolder(sounds_);
  // replay() fills a fresh store from these entries, so the new world starts from the preferences
  // of this moment and not from what the run saves later.
  storeAtStart_ = run.prefs->entries();
  watchScene(run);
}

void LiveReload::watchScene(const RunWorld& run) {
  int active = run.world->scenes().activeIndex();
  if (active == watchedScene_) return;
  // Noted before the files are asked for, so a source without files is not tried again until the
  // scene index changes.
  watchedScene_ = active;
  sceneFiles_.clear();
  std::shared_ptr<const SceneFiles> files = filesOf(run);
  if (!files) return;
  for (const fs::path& file : files->filesOf(active)) {
    fs::path at = FileWatch::watchedPath(file);
    sceneFiles_.insert(at);
    watch_.watchFolder(at.parent_path());
  }
}

std::vector<std::string> LiveReload::problems() const {
  std::vector<std::string> out;
  for (const auto& [kind, lines] : problems_) out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

// An empty list removes the kind, so an entry exists only while that kind fails; poll() relies on
// this when it looks for "scenes".
void LiveReload::setProblem(const std::string& kind, std::vector<std::string> lines) {
  if (lines.empty())
    problems_.erase(kind);
  else
    problems_[kind] = std::move(lines);
}

LiveReload::Update LiveReload::poll(RunWorld& run, std::optional<ScriptPlayer>& script) {
  Update update;
  // Done before the changes are sorted, so that they are held against the files of the scene
  // running now.
  watchScene(run);
  std::set<fs::path> changed = watch_.changed();
  if (changed.empty()) return update;
  bool pictures = false, sounds = false, scene = false, scenes = false;
  for (const fs::path& file : changed) {
    // The order of the tests matters: a .json in the sounds folder never counts as a scene file,
    // and a file of the running scene is told apart before the last case takes any other .json.
    if (file.parent_path() == sprites_)
      pictures = pictures || file.extension() == ".txt" || file.filename() == "dressing.json";
    else if (file.parent_path() == sounds_)
      sounds = sounds || file.extension() == ".json";
    else if (sceneFiles_.count(file))
      scene = true;
    else
      scenes = scenes || file.extension() == ".json";
  }
  std::vector<std::string> before = problems();
  if (pictures) {
    std::vector<std::string> lines;
    readPictureFolder(sprites_, &lines);
    update.pictures = lines.empty();
    setProblem("pictures", asErrors(std::move(lines)));
  }
  if (sounds) {
    std::vector<std::string> lines;
    readRecipeFolder(sounds_, &lines);
    update.sounds = lines.empty();
    setProblem("sounds", asErrors(std::move(lines)));
  }
  // A scene that did not read is tried again whatever file changed.
  if (scene || scenes || problems_.count("scenes")) {
    // After a failed rebuild the running scene is still owed its reload, even if the file that
    // mends it belongs to another scene or is only a picture.
    bool again = scene || problems_.count("scenes");  // the running scene is built again
    bool replayed = !options_.inputScript.empty();
    if (rebuild(run, script, again, update)) {
      update.world = again && replayed;
      update.scene = again && !replayed;
    }
  }
  // Compared as text, so the same error met twice is reported once, while an error that goes away
  // is reported too.
  update.problems = problems() != before;
  return update;
}

bool LiveReload::rebuild(RunWorld& run, std::optional<ScriptPlayer>& script, bool activeChanged,
                         Update& update) {
  std::shared_ptr<const SceneFiles> fresh;
  int active = run.world->scenes().activeIndex();
  try {
    fresh = run.remake.readScenes();
    // Checked before the run is touched: a scene with a problem leaves the old world and its files
    // in use.
    if (std::string problem = run.remake.checkScene(*fresh, active); !problem.empty()) {
      setProblem("scenes", {"error: " + problem});
      return false;
    }
    if (activeChanged && !options_.inputScript.empty()) {
      replay(run, script, fresh, update);
    } else {
      // The scenes to come read from the new files; the running one loads again when it changed.
      run.world->scenes().setSource(fresh.get());
      // The scenes were given a bare pointer above; this keeps the new files alive, and comes
      // second because it may free the old ones.
      run.scenes = fresh;
      if (activeChanged) run.world->scenes().loadIndex(active);
    }
  } catch (const std::exception& e) {
    setProblem("scenes", {std::string("error: ") + e.what()});
    return false;
  }
  setProblem("scenes", {});
  // Differs from the running index, so the next watchScene() collects the files again instead of
  // returning early.
  watchedScene_ = -2;  // the rebuilt scene may include other templates
  return true;
}

// Works on a separate world until the frames are done, so an exception on the way leaves the old
// run in place.
void LiveReload::replay(RunWorld& run, std::optional<ScriptPlayer>& script,
                        std::shared_ptr<const SceneFiles> scenes, Update& update) {
  SoundMemory sound;  // before the world, which tells it of its sources as they go
  uint64_t frames = run.world->frame();
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  for (const PrefEntry& e : storeAtStart_) {
    if (const int32_t* i = std::get_if<int32_t>(&e.value))
      prefs->writeInt(e.key, *i);
    else
      prefs->writeFloat(e.key, std::get<float>(e.value));
  }
  ScriptPlayer player(readInputScript(options_.inputScript));
  RunWorld next = run.remake.makeWorld(std::move(scenes), std::move(prefs));
  World& world = *next.world;
  // Set before start(), so that sounds begun while the scene starts are remembered too.
  world.setAudioSink(&sound);
  world.start(options_.scene);
  // The frames of `horde sim` with the same script: the world it gives at this frame.
  for (uint64_t f = 1; f <= frames && !world.app().quitRequested; ++f) {
    // Input for a frame must be queued before that frame runs. With the old world at frame 300,
    // frames 1 to 300 run here, or fewer if the script makes the game quit.
    player.queueFrame(f, world.input());
    world.runFrame(frameTime_);
  }
  // The sink is a local object and the world outlives it, so it is detached first.
  world.setAudioSink(nullptr);
  sound.tell(update);
  next.remake = std::move(run.remake);
  run.world.reset();  // before what it stands on
  run.prefs.reset();
  run = std::move(next);
  // The player has already queued the frames run above, so the caller's script goes on from there.
  script.emplace(std::move(player));
}

}  // namespace horde
