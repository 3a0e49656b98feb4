// What the desktop knows the game's window by: its title, which carries the
// version, its icon, and its class (`horde`, the menu entry's StartupWMClass).
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace horde::frontend {

// "Horde 0.1.0".
std::string windowTitle();

// Names the window class `horde` for the desktop; before the video is started.
void nameWindowClass();

// The icon is the data folder's icon.png; a window without it keeps the
// desktop's default (nothing to tell the player).
void setWindowIcon(SDL_Window* window, const std::filesystem::path& dataDir);

}  // namespace horde::frontend
