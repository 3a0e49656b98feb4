// The recorder of `horde play --record`: any run of input events, with any bytes in their names
// and text and any numbers, is written as a script that the script reader reads back as the
// same input, entry for entry, as the world takes it. What the recorder leaves out it counts.
// The input is an input script (the events of a real session), then a NUL byte, then the bytes
// that make more events after it.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <tuple>

#include "content/scene_reader.h"
#include "engine/text_format.h"
#include "frontend/recorder.h"

namespace {

using horde::InputEvent;
using T = InputEvent::Type;

void require(bool condition, const char* what) {
  if (condition) return;
  std::cerr << "recorder fuzz: " << what << "\n";
  std::abort();
}

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "horde-fuzz-recorder-XXXXXX").string();
    std::filesystem::path made = mkdtemp(pattern.data());
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return made;
  }();
  return dir;
}

const double kNumbers[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           1e-320,
                           3.4e38,
                           1e39,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};

double number(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.PickValueInArray(kNumbers) : in.ConsumeFloatingPoint<double>();
}

const char* const kNames[] = {"Canvas/Fire", "Guns/Fire", "Space",     "Horizontal",
                              "Name",        "A/B.C",     "Log.note1", "Зомби"};

std::string text(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.PickValueInArray(kNames);
  return in.ConsumeRandomLengthString(24);
}

// What the world does with an event, as a comparable value: the strings and numbers it reads.
using Effect = std::tuple<int, std::string, std::string, std::string, uint64_t, bool,
                          std::optional<double>, uint64_t>;

Effect effectOf(uint64_t frame, const InputEvent& e) {
  std::string target, name, typed;
  uint64_t number = 0;  // the float the world takes, by its bits
  bool on = false;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      name = e.name;
      break;
    case T::Axis:
      name = e.name;
      number = std::bit_cast<uint32_t>(static_cast<float>(e.value));
      break;
    case T::SliderValue:
      target = e.target;
      number = std::bit_cast<uint32_t>(static_cast<float>(e.value));
      break;
    case T::Call:
      target = e.target;
      name = e.name;
      break;
    case T::Type:
    case T::SetText:
      target = e.target;
      typed = horde::utf8Sanitize(e.text);
      break;
    case T::Hover:
      target = e.target;
      on = e.value != 0;
      break;
    case T::Focus:
    case T::Pause:
      on = e.value != 0;
      break;
    case T::Quit:
      break;
    default:
      target = e.target;
  }
  return {static_cast<int>(e.type),
          target,
          name,
          typed,
          number,
          on,
          e.type == T::Call ? e.argument : std::nullopt,
          frame};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const auto* bytes = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t split = bytes ? static_cast<size_t>(bytes - data) : size;
  std::vector<ScriptEntry> session;
  try {
    session = parseInputScriptText(std::string(reinterpret_cast<const char*>(data), split),
                                   "session.json");
  } catch (const SceneError&) {
  }
  FuzzedDataProvider in(data + std::min(split + 1, size), size - std::min(split + 1, size));
  frontend::Recorder recorder;
  std::vector<Effect> kept;
  uint64_t frame = in.ConsumeIntegralInRange<uint64_t>(0, 3);
  size_t added = 0;
  while ((added < session.size() || in.remaining_bytes() > 0) && added < 10000) {
    InputEvent e;
    if (added < session.size()) {
      frame = session[added].frame;
      e = session[added].event;
    } else {
      // Frames as a session gives them: never going back, now and then a long wait.
      frame += in.ConsumeBool() ? in.ConsumeIntegralInRange<uint64_t>(0, 2)
                                : in.ConsumeIntegralInRange<uint64_t>(0, kLastScriptFrame);
      e.type = static_cast<T>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(T::Quit)));
      e.target = text(in);
      e.name = text(in);
      e.text = text(in);
      e.value = number(in);
      if (in.ConsumeBool()) e.argument = number(in);
    }
    const size_t before = recorder.entries().size(), leftOut = recorder.leftOut();
    recorder.add(frame, e);
    ++added;
    const bool recorded = recorder.entries().size() == before + 1;
    if (frame < 1 || frame > kLastScriptFrame) {
      require(!recorded && recorder.leftOut() == leftOut, "an event past the last frame kept");
      continue;
    }
    require(recorded != (recorder.leftOut() == leftOut + 1), "an event neither kept nor counted");
    if (recorded) kept.push_back(effectOf(frame, e));
  }
  const std::filesystem::path file = scratch() / "recording.json";
  std::string error;
  bool written = false;
  try {
    written = recorder.write(file, error);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    require(false, "writing the recording threw");
  }
  require(written, "the recording could not be written");
  std::vector<ScriptEntry> read;
  try {
    read = readInputScript(file);
  } catch (const SceneError& e) {
    std::cerr << e.what() << "\n";
    require(false, "the recording could not be read back");
  }
  require(read.size() == kept.size(), "the recording read back with another number of entries");
  for (size_t i = 0; i < read.size(); ++i)
    require(effectOf(read[i].frame, read[i].event) == kept[i],
            "an entry read back as other input than was played");
  return 0;
}
