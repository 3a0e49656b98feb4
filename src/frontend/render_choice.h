// Which SDL renderer a window gets. A GPU renderer pays for itself only
// with a GPU: without one (a server, a container, Xvfb) the OpenGL driver
// falls back to a software rasteriser that costs some 50 ms and 80 MB to set
// up, against 2 ms and 4 MB for SDL's own software renderer drawing straight
// into the window. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
// environment still decide where they are set.
#pragma once

#include <string>
#include <vector>

namespace horde::frontend {

// Whether this machine has a GPU device node a GPU renderer could use
// (Linux: /dev/dri/renderD*, /dev/nvidia*; other systems: assumed so).
bool haveGpu();

// The same, from a listing of /dev and /dev/dri (names only), for tests.
bool haveGpuIn(const std::vector<std::string>& dev, const std::vector<std::string>& dri);

// Sets SDL's hints for a software-drawn window (no hidden GPU context to
// present the window's pixels). Call before the renderer is created.
void preferSoftwarePresentation();

}  // namespace horde::frontend
