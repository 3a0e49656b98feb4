/*
 * Turns a data folder into an ordered list of scenes and hands them to a World on request. The
 * constructor checks the order file and settings and notes which pictures and sounds exist, while
 * a scene file stays unopened until document() is asked for it. buildScene() goes through that
 * cache and passes the asset names along, so that field readers can reject unknown ones.
 * configure() gives the world a pointer to this object, which must therefore stay alive while the
 * world uses it.
 */
#include "content/build_order.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/world.h"

namespace horde {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A folder that is not there gives an empty set, not an error. Only the last extension is dropped,
// so "a.b.txt" yields "a.b".
std::set<std::string> stems(const fs::path& dir, const std::string& extension) {
  std::set<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == extension) out.insert(e.path().stem().string());
  return out;
}

}  // namespace

SceneDocument readSceneDocument(const fs::path& dataDir, const std::string& file) {
  return readSceneDocument(dataDir, file, dataDir / file);
}

SceneDocument readSceneDocument(const fs::path& dataDir, const std::string& file,
                                const fs::path& location) {
  SceneDocument doc{file, readJsonTree(location), {}};
  // Includes are followed one level deep: an "include" list inside a template file is not looked
  // at here.
  if (const JsonNode* found = doc.json.find("include")) {
    const JsonNode& inc = *found;
    if (!inc.is_array()) throw SceneError(file, "/include", "expected a list of template files");
    for (size_t i = 0; i < inc.size(); ++i) {
      if (!inc[i].is_string())
        throw SceneError(file, "/include/" + std::to_string(i), "expected a file name");
      std::string name = inc[i].get<std::string>();
      // A plain text test, so even "a..b.json" is refused. A leading slash must go because joining
      // an absolute path to dataDir would discard dataDir.
      if (name.find("..") != std::string::npos || (!name.empty() && name[0] == '/'))
        throw SceneError(file, "/include/" + std::to_string(i),
                         "template files are named relative to the data folder, without \"..\"");
      doc.includes.emplace_back(name, readJsonTree(dataDir / name));
    }
  }
  return doc;
}

BuildOrder::BuildOrder(fs::path dataDir, const std::string& orderFile)
    : dataDir_(std::move(dataDir)) {
  json j = readJsonFile(dataDir_ / orderFile);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw SceneError(orderFile, "/scenes", "expected a list of {\"name\", \"file\"}");
  if (j.contains("layers")) {
    if (!j["layers"].is_array())
      throw SceneError(orderFile, "/layers", "expected a list of layer names");
    for (auto& l : j["layers"]) {
      if (!l.is_string()) throw SceneError(orderFile, "/layers", "expected layer names");
      layers_.push_back(l);
    }
    // Layer masks are dumped by walking indexes 0 to 15, so a seventeenth name could not appear
    // there.
    if (layers_.size() > 16) throw SceneError(orderFile, "/layers", "at most 16 layers");
  }
  const json& scenes = j["scenes"];
  std::map<std::string, size_t> seen;  // scene name -> its place in the list
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::string p = "/scenes/" + std::to_string(i);
    const json& s = scenes[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      throw SceneError(orderFile, p, "expected {\"name\": string, \"file\": string}");
    std::string file = s["file"];
    if (file.find("..") != std::string::npos || file.empty() || file[0] == '/')
      throw SceneError(orderFile, p + "/file", "scene files are named relative to the data folder");
    std::string name = s["name"];
    // emplace leaves the first entry in place: with "menu" at 0 and again at 3, the error points
    // at /scenes/3/name and cites /scenes/0.
    if (auto [at, fresh] = seen.emplace(name, i); !fresh)
      throw SceneError(orderFile, p + "/name",
                       "the scene name \"" + name + "\" is already used by /scenes/" +
                           std::to_string(at->second) + "; each scene needs its own");
    // The position here is the scene index that sceneName(), document() and buildScene() take.
    entries_.push_back({name, file});
  }
  fs::path settingsFile = dataDir_ / "settings.json";
  if (fs::exists(settingsFile)) {
    json st = readJsonFile(settingsFile);
    if (!st.is_object()) throw SceneError("settings.json", "", "expected an object of settings");
    for (auto it = st.begin(); it != st.end(); ++it) {
      if (!it.value().is_string())
        throw SceneError("settings.json", "/" + it.key(), "expected a string");
      settings_[it.key()] = it.value();
    }
  }
  assets_.pictures = stems(dataDir_ / "sprites", ".txt");
  assets_.clips = stems(dataDir_ / "sounds", ".json");
}

const SceneDocument& BuildOrder::document(int index) const {
  auto it = cache_.find(index);
  if (it != cache_.end()) return it->second;
  // A bad index or a failed read throws before anything is cached, so a later call tries again.
  // Map nodes do not move, so references handed out earlier survive new entries.
  return cache_.emplace(index, readSceneDocument(dataDir_, entries_.at(index).file)).first->second;
}

void BuildOrder::buildScene(int index, World& world) const {
  // The qualifier is needed because the member of the same name hides the free function.
  horde::buildScene(document(index), world, &assets_);
}

void BuildOrder::configure(World& world) const {
  if (!layers_.empty()) world.layers().set(layers_);
  for (auto& [k, v] : settings_) world.app().settings[k] = v;
  world.scenes().setSource(this);
}

fs::path defaultDataDir() {
  // An empty variable counts as unset; a set one is returned without checking that the folder
  // exists.
  if (const char* env = std::getenv("HORDE_DATA"); env && *env) return env;
  std::error_code ec;
  if (fs::exists("data/build.json", ec)) return "data";
  char buf[4096];
  // readlink adds no terminating zero, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    // The search climbs from the program's folder: /a/build/game tries /a/build/data, then
    // /a/data, and stops before the root.
    fs::path exe(buf);
    // A build folder inside the checkout.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
      if (fs::exists(p / "data" / "build.json", ec)) return p / "data";
#ifdef HORDE_DATA_FROM_BIN
    // An installed game, wherever its tree was unpacked.
    fs::path installed = (exe.parent_path() / HORDE_DATA_FROM_BIN).lexically_normal();
    if (fs::exists(installed / "build.json", ec)) return installed;
#endif
  }
#ifdef HORDE_INSTALLED_DATA
  if (fs::exists(fs::path(HORDE_INSTALLED_DATA) / "build.json", ec)) return HORDE_INSTALLED_DATA;
#endif
#ifdef HORDE_SOURCE_DATA
  return HORDE_SOURCE_DATA;
#else
  throw std::runtime_error(
      "no data folder found (neither ./data nor one beside the program"
#ifdef HORDE_INSTALLED_DATA
      " nor " HORDE_INSTALLED_DATA
#endif
      "); name one with --data DIR or the HORDE_DATA environment variable");
#endif
}

}  // namespace horde
