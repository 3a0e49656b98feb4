/*
 * Switches the panel, the time scale and the shared pause flag together. Escape and the named
 * operations end in the same pause and resume methods, so both routes leave the same state.
 */
#include "game/navigation/pause_menu.h"

#include "engine/class_registry.h"
#include "engine/process_state.h"
#include "engine/world.h"

namespace horde {

bool PauseMenu::PauseGame = false;

namespace {
// The constant exists for its initialiser, which registers the reset before any menu is created.
[[maybe_unused]] const bool kResetRegistered = onProcessReset([] { PauseMenu::PauseGame = false; });
}  // namespace

void PauseMenu::onFrame() {
  if (!world().input().keyDown("Escape")) return;
  if (PauseGame)
    resume();
  else
    pause();
}

void PauseMenu::pause() {
  setActive(pauseMenu, true);
  setTimeScale(0);
  PauseGame = true;
}

void PauseMenu::resume() {
  // The panel may be inactive already; the reference still finds it.
  setActive(pauseMenu, false);
  // Sets normal speed outright; a different scale in use before the pause is not brought back.
  setTimeScale(1);
  PauseGame = false;
}

void PauseMenu::loadMenu() {
  setTimeScale(1);
  world().scenes().loadName("Menu");
}

void PauseMenu::describe(ClassBuilder<PauseMenu>& b) {
  b.summary("pause panel: time scale 0 while paused, Escape toggles, back to the menu")
      .field("pauseMenu", &PauseMenu::pauseMenu)
      .operation("Pause", &PauseMenu::pause)
      .operation("Resume", &PauseMenu::resume)
      .operation("LoadMenu", &PauseMenu::loadMenu);
}

}  // namespace horde
