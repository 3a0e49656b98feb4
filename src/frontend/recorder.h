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
  // `frame`: the world frame the event is applied in. Typed text is kept as the text field
  // takes it (well-formed UTF-8); an event the script cannot hold as the world takes it (a name
  // that is not UTF-8, a value that is not a finite number, a call that is not
  // "Behaviour.Operation" with a float argument) is left out and counted.
  void add(uint64_t frame, const InputEvent& event);
  const std::vector<ScriptEntry>& entries() const { return entries_; }
  size_t leftOut() const { return leftOut_; }
  // What was left out, for the player; empty when nothing was.
  std::string leftOutNote() const;
  // Writes the script; false with `error` set when the file cannot be written.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  std::vector<ScriptEntry> entries_;
  size_t leftOut_ = 0;
};

}  // namespace horde::frontend
