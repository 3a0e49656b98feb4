// Input scripts of `horde sim` (and recordings of `horde play --record`): a
// JSON list of timed entries, each applied in the input phase of its frame
// (the first frame run is frame 1). See docs/input-script.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input.h"

namespace horde {

// The last frame an entry may name: a day of play at 60 frames a second. It bounds how long a
// run without --frames plays a script, and keeps every frame, and the one after it, readable.
constexpr uint64_t kLastScriptFrame = 24ull * 60 * 60 * 60;

struct ScriptEntry {
  uint64_t frame = 1;
  InputEvent event;
};

// Throws SceneError (file, entry path, what was expected) on a bad script.
std::vector<ScriptEntry> parseInputScript(const nlohmann::json& doc, const std::string& fileName);
// The same from the text of a script file, reading each entry as soon as it is parsed so that a
// long recording is never held as a JSON document.
// `rest`, when given, receives the document without its entries (a saved run's "run" record).
std::vector<ScriptEntry> parseInputScriptText(const std::string& text, const std::string& fileName,
                                              nlohmann::json* rest = nullptr);
std::vector<ScriptEntry> readInputScript(const std::filesystem::path& path,
                                         nlohmann::json* rest = nullptr);
// The same format, for recordings; events with only a targetId are written
// with `targetPath` filled in by the caller.
nlohmann::json inputScriptToJson(const std::vector<ScriptEntry>& entries);

// Feeds a script into a world frame by frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEntry> entries);
  // Queues the entries of `frame` (the frame about to run) into `input`.
  void queueFrame(uint64_t frame, Input& input);
  uint64_t lastFrame() const;

 private:
  std::vector<ScriptEntry> entries_;
  size_t next_ = 0;
};

}  // namespace horde
