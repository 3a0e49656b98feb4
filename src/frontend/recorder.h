// What the player did, as an input script of `horde sim` (frame numbers of
// the fixed frame time), so a session replays headless.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/input_script.h"

namespace horde::frontend {

class Recorder {
 public:
  // `frame`: the world frame the event is applied in.
  void add(uint64_t frame, const InputEvent& event);
  const std::vector<ScriptEntry>& entries() const { return entries_; }
  // Writes the script; false with `error` set when the file cannot be written.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  std::vector<ScriptEntry> entries_;
};

}  // namespace horde::frontend
