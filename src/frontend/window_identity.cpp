#include "frontend/window_identity.h"

#ifndef __EMSCRIPTEN__
#include "frontend/png_file.h"
#endif

namespace horde::frontend {

std::string windowTitle() { return std::string("Horde ") + HORDE_VERSION; }

void nameWindowClass() {
  SDL_SetHint(SDL_HINT_APP_NAME, "Horde");
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "horde");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "horde");
}

void setWindowIcon(SDL_Window* window, const std::filesystem::path& dataDir) {
#ifdef __EMSCRIPTEN__
  // The page's icon is its own.
  (void)window;
  (void)dataDir;
#else
  std::string error;  // no icon is no error: the desktop shows its own
  SDL_Surface* icon = readPng((dataDir / "icon.png").string(), error);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
#endif
}

}  // namespace horde::frontend
