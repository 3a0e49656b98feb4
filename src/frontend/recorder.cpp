#include "frontend/recorder.h"

#include <cstring>
#include <fstream>

namespace horde::frontend {

void Recorder::add(uint64_t frame, const InputEvent& event) {
  // A script names no frame past the last one (a day of play); the recording stops there so
  // that it stays readable.
  if (frame > kLastScriptFrame) return;
  ScriptEntry entry{frame, event};
  entry.event.targetId = {};  // the script names objects by path
  entries_.push_back(std::move(entry));
}

bool Recorder::write(const std::filesystem::path& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << inputScriptToJson(entries_).dump(2) << "\n";
  if (!out) {
    error = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace horde::frontend
