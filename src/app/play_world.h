// The world `horde play` runs, in the window or the page: set up as every
// host's world is (world_setup.h), on the store the options name.
#pragma once

#include <optional>
#include <vector>

#include "content/run_world.h"
#include "engine/pref_store.h"
#include "frontend/play.h"

namespace horde {

// Reads the scenes now, so that a broken order or a missing scene is told
// before any window opens (throws SceneError or UsageError). The set-up it
// returns opens the store (`prefsPath`; the player's own when empty, none
// for a screenshot) with `journal` and makes the world. With `startPrefs`
// (a saved run replayed) and no `prefsPath`, the store is one in memory
// holding them: a replay leaves the player's own progress alone.
WorldSetUp playWorldSetUp(const PlayOptions& options, SqliteJournal journal,
                          std::optional<std::vector<PrefEntry>> startPrefs = std::nullopt);

}  // namespace horde
