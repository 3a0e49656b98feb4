// Scene files as a player's mod could bring them: read by the real reader with the game's own
// classes, then built, started and played for a few frames.
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  try {
    SceneDocument doc = fuzz::sceneDocument(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::playScene(doc, 10);
  } catch (const SceneError&) {
  }
  return 0;
}
