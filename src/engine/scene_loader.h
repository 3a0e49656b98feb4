// The scene service: the active scene's build index, and loads by index or
// by name that take effect at the end of the frame.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace horde {

class World;

// Where scenes come from (the level files); implemented by content/.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string sceneName(int index) const = 0;
  // Builds the scene's objects into `world` as staged objects; throws on a
  // broken scene (nothing of it is then started).
  virtual void buildScene(int index, World& world) const = 0;
};

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  int activeIndex() const { return active_; }
  const std::string& activeName() const { return activeName_; }
  // Requests a load at the end of the frame; the last request of a frame
  // wins. An index outside the build list, or an unknown name, is ignored
  // with a warning.
  void loadIndex(int index);
  void loadName(const std::string& name);
  // Accepted load requests since the world began (several in one frame
  // count apiece, though only the last is loaded).
  int requestCount() const { return requests_; }

  // Engine internals.
  void setSource(const SceneSource* source) { source_ = source; }
  const SceneSource* source() const { return source_; }
  std::optional<int> takePending() { return std::exchange(pending_, std::nullopt); }
  void setActive(int index);

 private:
  World& world_;
  const SceneSource* source_ = nullptr;
  int active_ = -1;
  std::string activeName_;
  std::optional<int> pending_;
  int requests_ = 0;
};

}  // namespace horde
