// Reads scene and template files (JSON, comments allowed) and builds their
// objects into a world. Everything is checked while building; on the first
// error the staged objects are dropped and a SceneError names the file, the
// path inside it and what was expected. Nothing half-read is ever started.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/json_file.h"
#include "content/json_tree.h"
#include "engine/scene_loader.h"

namespace horde {

class World;

// Names of pictures and sounds that exist, for checking references (empty
// sets skip the check).
struct AssetNames {
  std::set<std::string> pictures;
  std::set<std::string> clips;
};

struct SceneDocument {
  std::string file;  // for messages
  JsonTree json;
  // Template files it includes, already read: (file name, document).
  std::vector<std::pair<std::string, JsonTree>> includes;
};

// The scene's own "name", or `otherwise` when it gives none.
std::string sceneNameOr(const SceneDocument& doc, std::string otherwise);

// Reads a scene file's text (its includes are the caller's). Throws SceneError.
SceneDocument parseSceneDocument(const std::string& text, const std::string& fileName);

// Builds `doc` into `world` as staged objects (World::startStaged starts
// them). Throws SceneError; the caller discards the staged objects.
void buildScene(const SceneDocument& doc, World& world, const AssetNames* assets = nullptr);

// Convenience for tests and tools: build from JSON text and start it.
void loadSceneText(World& world, const std::string& jsonText,
                   const std::string& fileName = "<inline>");

// A fixed list of scenes given as JSON texts (tests, `--scene-file`).
class InlineScenes : public SceneSource {
 public:
  // Adds a scene; its name comes from the document's "name" (else "Scene<i>").
  void add(const std::string& jsonText, const std::string& fileName = "<inline>");
  int sceneCount() const override { return static_cast<int>(docs_.size()); }
  std::string sceneName(int index) const override;
  void buildScene(int index, World& world) const override;

 private:
  std::vector<SceneDocument> docs_;
  std::vector<std::string> names_;
};

}  // namespace horde
