// Which machines count as having a GPU for the window's renderer.
#include "frontend/render_choice.h"

#include <gtest/gtest.h>

namespace horde::frontend {
namespace {

TEST(RenderChoice, AGpuIsADrmRenderNodeOrAnNvidiaDevice) {
  EXPECT_TRUE(haveGpuIn({"null", "dri"}, {"by-path", "card0", "renderD128"}));
  EXPECT_TRUE(haveGpuIn({"null", "nvidia0", "nvidiactl"}, {}));
  // A container or a server: no render node, so OpenGL would be a software rasteriser.
  EXPECT_FALSE(haveGpuIn({"null", "zero", "shm", "pts"}, {}));
  EXPECT_FALSE(haveGpuIn({"null"}, {"by-path"}));
}

}  // namespace
}  // namespace horde::frontend
