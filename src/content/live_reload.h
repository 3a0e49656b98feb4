// What `horde play --watch` does between two frames, with or without a
// window: the files of the running scene (its file and included templates),
// the pictures, the dressing and the sound recipes watched on disk, and what
// changed among them read again.
//
// A scene or template change rebuilds the scene: in the running world (the
// scene loaded again at the end of the next frame), or, for a run that plays
// an input script, in a world made afresh that replays the script to the
// frame the run was at. A picture, dressing or recipe change is checked and
// told to the host, which swaps it in. A file that no longer reads leaves
// everything as it was and is kept as a problem, in the words `horde check`
// uses, until it reads again.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/file_watch.h"
#include "content/input_script.h"
#include "content/run_world.h"
#include "engine/audio.h"

namespace horde {

class LiveReload {
 public:
  // `run` is the host's world, started; its `remake` must be set. The store's
  // values now are the ones every remade world starts from (kept in memory:
  // a remade run writes nothing to the store file).
  LiveReload(const RunWorld& run, const WorldOptions& options, float frameTime,
             FileWatch::Mode mode = FileWatch::Mode::Best,
             FileWatch::Clock::duration settle = std::chrono::milliseconds(100));

  struct Update {
    bool world = false;     // `run` holds a new world (and `script` a new player)
    bool scene = false;     // the running scene loads again at the end of the next frame
    bool pictures = false;  // the pictures and dressing changed and read: swap them in
    bool sounds = false;    // the sound recipes changed and read: swap them in
    bool problems = false;  // problems() changed
    bool any() const { return world || scene || pictures || sounds || problems; }
    // With `world`: a replay runs without sound, so what it left sounding
    // (looping clips and music, by source of the new world) and the
    // listener as it left it, for the host's sink to take up.
    std::vector<std::pair<AudioSource*, SoundClip>> sounding;
    std::optional<AudioListener> listener;
  };
  // Takes the files changed since the last call and handles the world's
  // part. `script` is the host's player of the run's input script.
  Update poll(RunWorld& run, std::optional<ScriptPlayer>& script);

  // What does not read now, one problem a line as `horde check` prints it
  // ("error: scene 1 (Level 1): scenes/level1.json:4:3: ..."); empty while
  // everything reads.
  std::vector<std::string> problems() const;
  // A problem the host met swapping something in (`kind`: "pictures",
  // "sounds"); empty `lines` clear it.
  void setProblem(const std::string& kind, std::vector<std::string> lines);
  bool polling() const { return watch_.polling(); }

 private:
  void watchScene(const RunWorld& run);
  bool rebuild(RunWorld& run, std::optional<ScriptPlayer>& script, bool activeChanged,
               Update& update);
  void replay(RunWorld& run, std::optional<ScriptPlayer>& script,
              std::shared_ptr<const SceneFiles> scenes, Update& update);

  WorldOptions options_;
  float frameTime_;
  FileWatch watch_;
  std::filesystem::path sprites_, sounds_;
  std::vector<PrefEntry> storeAtStart_;
  int watchedScene_ = -2;
  std::set<std::filesystem::path> sceneFiles_;                // of the running scene, as watched
  std::map<std::string, std::vector<std::string>> problems_;  // by kind
};

}  // namespace horde
