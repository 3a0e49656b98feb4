/*
 * Turns fuzzed text into a scene document, plays a document in a fresh world, and compares the two
 * JSON readers by spelling out what each made of the same text. A played document reaches the
 * world through a one-entry scene source, which builds it when the world starts scene 0. The
 * game's build order is read once and shared for settings, assets and the data folder.
 */
#include "fuzz_world.h"

#include <filesystem>
#include <memory>
#include <set>

#include "content/build_order.h"
#include "content/json_file.h"
#include "engine/pref_store.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

namespace horde::fuzz {
namespace {

const BuildOrder& gameOrder() {
  static const BuildOrder order(HORDE_SOURCE_DATA);
  return order;
}

// The one scene a fuzzed world plays.
class OneScene : public SceneSource {
 public:
  explicit OneScene(const SceneDocument& doc) : doc_(doc) {}
  int sceneCount() const override { return 1; }
  std::string sceneName(int) const override { return "Fuzzed"; }
  void buildScene(int, World& world) const override {
    horde::buildScene(doc_, world, &gameOrder().assets());
  }

 private:
  // Held by reference: the document must outlive this source.
  const SceneDocument& doc_;
};

// Names are listed once, in the form an include must have, such as "templates/x.json". The match
// is on the whole string, so any other spelling of a path is left unread.
const std::set<std::string>& templateFiles() {
  static const std::set<std::string> files = [] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(HORDE_SOURCE_DATA) / "templates"))
      names.insert("templates/" + entry.path().filename().string());
    return names;
  }();
  return files;
}

}  // namespace

SceneDocument sceneDocument(const std::string& text) {
  SceneDocument doc = parseSceneDocument(text, "fuzzed.json");
  if (doc.json.is_object() && doc.json.contains("include") && doc.json["include"].is_array()) {
    for (const auto& name : doc.json["include"]) {
      if (name.is_string() && templateFiles().count(name.get<std::string>()))
        doc.includes.emplace_back(name.get<std::string>(),
                                  readJsonTree(gameOrder().dataDir() / name.get<std::string>()));
    }
  }
  return doc;
}

void playScene(const SceneDocument& doc, int frames) {
  resetProcessState();
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, gameClasses());
  // The source is set after configure, so that scene 0 is the fuzzed one when start runs.
  gameOrder().configure(world);
  OneScene scene(doc);
  world.scenes().setSource(&scene);
  try {
    world.start(0);
    for (int i = 0; i < frames && !world.app().quitRequested; ++i) world.runFrame(1.0f / 60);
    world.shutdown();
  } catch (const SceneError&) {
  }
  resetProcessState();
}

namespace {

// A tree spelt out with every value's kind, so two readings compare exactly.
void spell(const JsonNode& v, std::string& out) {
  out += static_cast<char>('0' + static_cast<int>(v.type()));
  if (v.is_array() || v.is_object()) {
    out += '(';
    for (const JsonNode& e : v) {
      if (v.is_object()) out += nlohmann::json(e.key()).dump() + ':';
      spell(e, out);
      out += ',';
    }
    out += ')';
  } else {
    out += v.toJson().dump();
  }
}

// A refusal becomes a string too, with message, file and path, so both readers must refuse alike
// to agree.
std::string outcome(const std::string& text, JsonTree::Reader reader) {
  try {
    std::string out;
    spell(parseJsonTree(text, "fuzzed.json", reader), out);
    return out;
  } catch (const SceneError& e) {
    return std::string("refused: ") + e.what() + " [" + e.file() + " | " + e.path() + "]";
  }
}

}  // namespace

bool readersAgree(const std::string& text) {
  return outcome(text, JsonTree::Reader::Fast) == outcome(text, JsonTree::Reader::Reference);
}

}  // namespace horde::fuzz
