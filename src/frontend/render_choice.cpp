/*
 * Judges from device node names whether a GPU renderer is worth using, and separately sets the SDL
 * hint for windows drawn without one.
 */
#include "frontend/render_choice.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace horde::frontend {
namespace {

#ifdef __linux__
std::vector<std::string> names(const char* folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Errors land in `ec` instead of throwing, so a missing /dev/dri simply yields an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  return out;
}
#endif

// Searching backwards from position 0 tests only the start, never the rest of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool haveGpuIn(const std::vector<std::string>& dev, const std::vector<std::string>& dri) {
  for (const std::string& n : dri)
    if (startsWith(n, "renderD") || startsWith(n, "card")) return true;
  // Reached when /dev/dri shows nothing usable: "nvidia0" in /dev is then enough.
  for (const std::string& n : dev)
    if (startsWith(n, "nvidia")) return true;
  return false;
}

bool haveGpu() {
#ifdef __linux__
  return haveGpuIn(names("/dev"), names("/dev/dri"));
#else
  return true;
#endif
}

void preferSoftwarePresentation() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

}  // namespace horde::frontend
