// PauseMenu: stops the game (time scale 0) and shows its panel; Escape
// toggles. PauseGame is one flag for the whole process: it survives scene
// loads, and Escape reads the flag, not the panel, so after LoadMenu while
// paused the first Escape of the next scene resumes.
#pragma once

#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

template <class T>
class ClassBuilder;

class PauseMenu : public Behaviour {
 public:
  // True while a pause menu has paused the game; false at process start.
  static bool PauseGame;

  ObjectRef pauseMenu;  // the panel shown while paused

  // Escape in this frame: resume when paused, else pause.
  void onFrame() override;

  void pause();
  void resume();
  // Time scale back to 1, then the scene named "Menu". Leaves PauseGame.
  void loadMenu();

  static void describe(ClassBuilder<PauseMenu>& b);
};

}  // namespace horde
