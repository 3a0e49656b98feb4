// `horde play`: the game in a window.
#pragma once

#include <string>

#include "content/run_world.h"

namespace horde {

struct PlayOptions {
  WorldOptions world;
  std::string prefsPath;  // empty: the player's own store (none for a screenshot)
  std::string screenshot;
  int frames = 120;
  // With `screenshot`: the picture is of a window this size (the game
  // letterboxed in it, as a phone shows it); 0: the 1280x720 screen itself.
  int windowWidth = 0, windowHeight = 0;
  std::string recordScript;
  // Where the save key and the pause panel's button write saved runs; empty:
  // "runs" beside the player's progress store ($XDG_DATA_HOME/horde/runs).
  std::string runsDir;
  bool fullscreen = false;
  // Keep the world running while the window is minimised or hidden (tests,
  // recording); by default it stands still there, as a phone suspends an app.
  bool runInBackground = false;
  // Each on-screen button shows its key (a desktop with a keyboard).
  bool keyHints = true;
  // Runs `frames` world frames at the fixed frame time, one after another
  // whatever the clock says, draws the last and stays on that picture until
  // the window closes: the same frame a screenshot of `frames` shows.
  bool still = false;
  // With `still`: draws every frame on the way (the page's frame-time benchmark).
  bool drawEveryFrame = false;
  // Follows the files the running scene is made of, its pictures, sounds and
  // dressing, and reloads what changes on disk (frontend/live_reload.h).
  bool watch = false;
};

// Plays the world `setUp` makes until the window is closed or the game
// quits; with `screenshot` set, runs `frames` frames off screen, saves the
// last as PNG and returns; with `still`, stops on frame `frames` in the
// window. Returns the process exit code; errors are reported on stderr.
int runPlay(const PlayOptions& options, WorldSetUp setUp);

}  // namespace horde
