// Game controllers -> input events, by SDL's GameController layout (the
// Xbox names: A at the bottom, B right, X left, Y top), plugged in or out
// at any time. Two ways of use, chosen at each button:
//  - playing (the scene shows run buttons, those that declare "Left" or
//    "Right", and the game is not paused): the pad holds keys as a keyboard
//    would: the left stick or the d-pad runs ("Left"/"Right"), A jumps
//    ("Space"), X or the right trigger fires ("J"), Y throws the knife ("K");
//  - in menus and on pause: the d-pad or the stick moves the focus ring
//    (focus_ring.h, shared with the keyboard) between the buttons a finger
//    could press, A presses the focused one (released with A).
// Start is Escape (pause, or back in the menus), B goes back.
#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/input.h"
#include "frontend/focus_ring.h"
#include "frontend/keyboard_input.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

class GamepadInput {
 public:
  // Presses the back button of what is shown, if there is one; true when it did.
  using Back = std::function<bool()>;

  GamepadInput(KeyboardInput& keys, FocusRing& focus, Back back)
      : keys_(keys), focus_(focus), back_(std::move(back)) {}

  // Pads by SDL joystick instance id.
  void button(int pad, SDL_GameControllerButton b, bool down, World& world, const WorldView& view);
  void axis(int pad, SDL_GameControllerAxis a, int16_t value, World& world, const WorldView& view);
  // Unplugged: whatever it held is let go.
  void removed(int pad, World& world);
  // Window focus lost: every pad lets go.
  void releaseAll(World& world);

 private:
  struct Pad {
    std::set<std::string> keys;  // keys it holds while playing
    int stickX = 0, stickY = 0;  // -1, 0, 1 past the threshold
    bool trigger = false;
  };
  void key(int pad, const std::string& name, bool down);
  void leaveMenuState(int pad, World& world) { focus_.release(source(pad), world); }
  void leavePlayState(int pad);
  int source(int pad) const { return pad + 1; }  // keyboard sources; 0 is the keyboard

  KeyboardInput& keys_;
  FocusRing& focus_;
  Back back_;
  std::map<int, Pad> pads_;
};

}  // namespace horde::frontend
