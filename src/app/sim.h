// `horde sim`: the world headless, with a fixed frame time, a seed, an input
// script, and a JSON dump of the end state. Same inputs, same dump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace horde {

struct SimOptions {
  std::filesystem::path dataDir;
  std::string orderFile = "build.json";
  int scene = 0;
  std::string sceneFile;  // replaces the scene at `scene` in the order
  long long frames = -1;  // -1: 600, or past the script's last entry
  double fps = 60;
  uint64_t seed = 1;
  std::string prefs = ":memory:";
  std::string inputScript;
  bool shutdown = false;  // disable every behaviour before the dump
};

// Runs the world; throws SceneError for broken data.
nlohmann::ordered_json runSim(const SimOptions& options);

}  // namespace horde
