// A saved run: an input script that also says where the run started (the
// scene, the seed, the progress store as it was) and how many frames it
// played, so that it replays to the same world on any host. Its file is an
// input script of the object form with a "run" record beside the entries:
//   {"run": {"scene": 1, "seed": 1, "frames": 420, "prefs": [...]}, "entries": [...]}
// A plain script (a list, or entries alone) has no record. docs/input-script.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/input_script.h"
#include "engine/pref_store.h"

namespace horde {

struct RunStart {
  int scene = 0;
  uint64_t seed = 1;
  uint64_t frames = 0;           // the frames the run played; a replay ends there
  std::string sceneName;         // for people reading the file; not checked
  std::vector<PrefEntry> prefs;  // the progress store when the run started
};

struct SavedRun {
  std::optional<RunStart> start;  // none: a plain script
  std::vector<ScriptEntry> entries;
};

// Reads a script file, with its "run" record when it has one. Throws SceneError
// (file, path in the document, what was expected) on a bad script or record.
SavedRun readSavedRun(const std::filesystem::path& path);
SavedRun parseSavedRunText(const std::string& text, const std::string& fileName);

// The text of the saved run's file.
std::string savedRunText(const RunStart& start, const std::vector<ScriptEntry>& entries);

// Writes `prefs` into `store` (the start of a replay).
void restorePrefs(const std::vector<PrefEntry>& prefs, PrefStore& store);

}  // namespace horde
