// The dressing file: read, and when it reads, every rule asked about a small
// world's objects as the window asks.
#include <cstdint>
#include <string>

#include "content/dressing.h"
#include "content/scene_reader.h"
#include "engine/pref_store.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Dressing dressing;
  try {
    // Text that does not parse ends the run here, before the world is made or a rule is asked.
    dressing = Dressing::parse(text, "sprites/dressing.json");
  } catch (const DressingError&) {
    return 0;
  }
  static std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  // Made for the first input that parses, then kept for the life of the process, so later inputs
  // cost only the parse and the lookups. prefs is declared first because the world is built on it.
  static World* world = [] {
    resetProcessState();
    auto* w = new World(*prefs, gameClasses());
    loadSceneText(*w, R"({"objects":[{"name":"Zombie1","tag":"Zombie","children":[{"name":"Arm"}],
        "components":[{"class":"Body"}]},{"name":"Coin"}]})");
    return w;
  }();
  for (SceneObject* object : world->objects()) {
    dressing.lookOf(*object, "Winter");
    for (SceneObject* child : object->children()) dressing.lookOf(*child, "");
  }
  for (const char* scene : {"Winter", "Menu", ""}) dressing.sceneOf(scene);
  return 0;
}
