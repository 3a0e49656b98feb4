// `horde play`: the game in a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace horde {

struct PlayOptions {
  std::filesystem::path dataDir;
  std::string orderFile = "build.json";
  int scene = 0;
  std::string prefsPath;  // empty = default user store
  std::string screenshot;
  int frames = 120;
  std::string inputScript;
  std::string recordScript;
  uint64_t seed = 1;
  bool fullscreen = false;
  // Keep the world running while the window is minimised or hidden (tests,
  // recording); by default it stands still there, as a phone suspends an app.
  bool runInBackground = false;
  // Each on-screen button shows its key (a desktop with a keyboard).
  bool keyHints = true;
};

// Plays until the window is closed or the game quits; with `screenshot`
// set, runs `frames` frames off screen, saves the last as PNG and returns.
// Returns the process exit code; errors are reported on stderr.
int runPlay(const PlayOptions& options);

}  // namespace horde
