#include "frontend/recorder.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/class_registry.h"
#include "engine/text_format.h"

namespace horde::frontend {
namespace {

// Whether an input script holds `e` so that it reads back as the same input: the names it
// writes are UTF-8 (JSON text is), the numbers it writes are finite, a call reads back as
// "Object/Behaviour.Operation" with an argument the script reader takes.
bool scriptHolds(const InputEvent& e) {
  using T = InputEvent::Type;
  const bool namesTarget = e.type != T::KeyDown && e.type != T::KeyUp && e.type != T::Axis &&
                           e.type != T::Focus && e.type != T::Pause && e.type != T::Quit;
  const bool named =
      e.type == T::KeyDown || e.type == T::KeyUp || e.type == T::Axis || e.type == T::Call;
  if (namesTarget && !utf8Problem(e.target).empty()) return false;
  if (named && !utf8Problem(e.name).empty()) return false;
  if ((e.type == T::Axis || e.type == T::SliderValue) && !std::isfinite(e.value)) return false;
  if (e.type == T::Call) {
    const size_t dot = e.name.rfind('.');
    if (dot == std::string::npos || e.name.find('/') != std::string::npos) return false;
    if (e.argument && !operationArgumentProblem(ArgKind::Float, *e.argument).empty()) return false;
  }
  return true;
}

}  // namespace

void Recorder::add(uint64_t frame, const InputEvent& event) {
  // A script names no frame past the last one (a day of play); the recording stops there so
  // that it stays readable.
  if (frame < 1 || frame > kLastScriptFrame) return;
  if (!scriptHolds(event)) {
    ++leftOut_;
    return;
  }
  ScriptEntry entry{frame, event};
  entry.event.targetId = {};  // the script names objects by path
  entry.event.text = utf8Sanitize(entry.event.text);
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

std::string Recorder::leftOutNote() const {
  if (leftOut_ == 0) return {};
  return std::to_string(leftOut_) +
         " input events are left out of the recording: a script cannot hold them as they were "
         "played (a name that is not UTF-8, a number that is not finite, a call that is not "
         "Behaviour.Operation)";
}

}  // namespace horde::frontend
