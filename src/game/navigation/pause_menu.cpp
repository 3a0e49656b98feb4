/*
 * Switches between Pause and Resume on Escape, choosing by the static PauseGame flag. Both set the
 * panel, the time scale and the flag; LoadMenu restores the time scale and requests the menu
 * scene.
 */
#include "game/navigation/pause_menu.h"

#include "engine/class_registry.h"
#include "engine/process_state.h"
#include "engine/world.h"

namespace horde {

bool PauseMenu::PauseGame = false;

namespace {
// The constant exists for its initialiser, which registers the reset at static initialisation; a
// static flag would not be cleared by creating a new PauseMenu.
[[maybe_unused]] const bool kResetRegistered = onProcessReset([] { PauseMenu::PauseGame = false; });
}  // namespace

void PauseMenu::onFrame() {
  if (!world().input().keyDown("Escape")) return;
  if (PauseGame)
    Resume();
  else
    Pause();
}

void PauseMenu::Pause() {
  setActive(pauseMenu, true);
  setTimeScale(0);
  PauseGame = true;
}

void PauseMenu::Resume() {
  // The panel may be inactive already; the reference still finds it.
  setActive(pauseMenu, false);
  setTimeScale(1);
  PauseGame = false;
}

void PauseMenu::LoadMenu() {
  setTimeScale(1);
  world().scenes().LoadName("Menu");
}

void PauseMenu::describe(ClassBuilder<PauseMenu>& b) {
  b.summary("pause panel: time scale 0 while paused, Escape toggles, back to the menu")
      .field("pauseMenu", &PauseMenu::pauseMenu)
      .operation("Pause", &PauseMenu::Pause)
      .operation("Resume", &PauseMenu::Resume)
      .operation("LoadMenu", &PauseMenu::LoadMenu);
}

}  // namespace horde
