// The data folder's build order and settings: the input is build.json, then a NUL byte, then
// settings.json, written into a scratch data folder (which holds nothing else) and read there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/build_order.h"
#include "engine/pref_store.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "horde-fuzz-order-XXXXXX").string();
    std::filesystem::path made = mkdtemp(pattern.data());
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return made;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  std::ofstream(scratch() / "build.json", std::ios::trunc) << input.substr(0, split);
  std::ofstream settings(scratch() / "settings.json", std::ios::trunc);
  if (split != std::string::npos) settings << input.substr(split + 1);
  settings.close();
  try {
    BuildOrder order(scratch());
    resetProcessState();
    auto prefs = makeMemoryPrefStore();
    World world(*prefs, gameClasses());
    order.configure(world);
    if (order.sceneCount() > 0) world.start(0);  // its file is not there: a SceneError
  } catch (const SceneError&) {
  }
  resetProcessState();
  return 0;
}
