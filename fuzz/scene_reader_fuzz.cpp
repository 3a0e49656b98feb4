// Scene files as a player's mod could bring them: read by the real reader with the game's own
// classes, then built, started and played for a few frames. The fast JSON reader must read
// each text as the reference reader does (a difference is a finding).
#include <cstdlib>

#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!fuzz::readersAgree(text)) std::abort();
  try {
    SceneDocument doc = fuzz::sceneDocument(text);
    fuzz::playScene(doc, 10);
  } catch (const SceneError&) {
  }
  return 0;
}
