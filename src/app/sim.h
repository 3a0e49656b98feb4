// `horde sim`: the world headless, with a fixed frame time, a seed, an input
// script, and a JSON dump of the end state. Same inputs, same dump.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/world_setup.h"

namespace horde {

struct SimOptions : WorldOptions {
  long long frames = -1;  // -1: 600, or past the script's last entry
  double fps = 60;
  std::string prefs = ":memory:";
  SqliteJournal journal = SqliteJournal::Wal;  // the host's (openPrefStore)
  bool shutdown = false;                       // disable every behaviour before the dump
};

// Called after the start (frame 0) and after every frame run, before any
// shutdown: what `--trace` watches.
using FrameWatch = std::function<void(World&)>;

// Runs the world; throws SceneError for broken data and UsageError for a
// scene the build order does not have.
nlohmann::ordered_json runSim(const SimOptions& options);
// The same, the dump as the text `horde sim` writes (written as it goes,
// no tree built).
std::string runSimText(const SimOptions& options, const FrameWatch& watch = {});

}  // namespace horde
