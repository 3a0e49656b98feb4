// The game's data folder: data/build.json (layers and the scene order),
// the scene files, templates, pictures, sounds and settings.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/scene_reader.h"

namespace horde {

class BuildOrder : public SceneSource {
 public:
  struct Entry {
    std::string name;
    std::string file;  // relative to the data folder
  };

  // Reads the order file (data/build.json by default) and data/settings.json.
  // Throws SceneError.
  explicit BuildOrder(std::filesystem::path dataDir, const std::string& orderFile = "build.json");

  int sceneCount() const override { return static_cast<int>(entries_.size()); }
  std::string sceneName(int index) const override { return entries_.at(index).name; }
  // Reads the scene file on first use and keeps it.
  void buildScene(int index, World& world) const override;

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<std::string>& layers() const { return layers_; }
  const std::map<std::string, std::string>& settings() const { return settings_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  const AssetNames& assets() const { return assets_; }
  const SceneDocument& document(int index) const;
  // Sets layers and settings on a world and makes this its scene source.
  void configure(World& world) const;

 private:
  std::filesystem::path dataDir_;
  std::vector<Entry> entries_;
  std::vector<std::string> layers_;
  std::map<std::string, std::string> settings_;
  AssetNames assets_;
  mutable std::map<int, SceneDocument> cache_;
};

// Reads a scene file with its includes (relative to `dataDir`).
SceneDocument readSceneDocument(const std::filesystem::path& dataDir, const std::string& file);
// The same for a scene file read from `location`, which may lie outside the
// data folder (a designer's own scene); `file` names it in messages and its
// includes still come from `dataDir`.
SceneDocument readSceneDocument(const std::filesystem::path& dataDir, const std::string& file,
                                const std::filesystem::path& location);

// The data folder to use when none is given: $HORDE_DATA, else ./data, else
// a data/ folder above the executable (a build inside the checkout), else the
// installed one (share/horde beside bin, then the folder it was installed
// to). Throws std::runtime_error naming --data and HORDE_DATA when there is
// none.
std::filesystem::path defaultDataDir();

}  // namespace horde
