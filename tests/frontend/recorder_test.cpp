// What the recorder writes reads back as the input that was played; what a script cannot hold
// is left out and said.
#include "frontend/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace horde::frontend {
namespace {

TEST(Recorder, LeavesOutWhatAScriptCannotHoldAndKeepsTheRest) {
  using T = InputEvent::Type;
  auto event = [](T type, std::string target, std::string name, double value = 0) {
    InputEvent e;
    e.type = type;
    e.target = std::move(target);
    e.name = std::move(name);
    e.value = value;
    return e;
  };
  Recorder recorder;
  recorder.add(1, event(T::Press, "Controls/Fire", ""));
  recorder.add(2, event(T::SliderValue, "Volume", "", std::nan("")));  // no number
  recorder.add(2, event(T::KeyDown, "", "\xff"));                      // no UTF-8
  recorder.add(3, event(T::Call, "Menu", "PlayGame"));                 // no Behaviour.
  recorder.add(3, event(T::SliderValue, "Volume", "", 0.25));
  recorder.add(kLastScriptFrame + 1, event(T::Press, "Controls/Fire", ""));  // past the end
  EXPECT_EQ(recorder.leftOut(), 3u);
  EXPECT_NE(recorder.leftOutNote().find("3 input events"), std::string::npos);

  const auto file = std::filesystem::temp_directory_path() /
                    ("horde-recorder-" + std::to_string(getpid()) + ".json");
  std::string error;
  ASSERT_TRUE(recorder.write(file, error)) << error;
  std::vector<ScriptEntry> read = readInputScript(file);
  std::filesystem::remove(file);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].frame, 1u);
  EXPECT_EQ(read[0].event.target, "Controls/Fire");
  EXPECT_EQ(read[1].frame, 3u);
  EXPECT_EQ(read[1].event.type, T::SliderValue);
  EXPECT_EQ(read[1].event.value, 0.25);
}

}  // namespace
}  // namespace horde::frontend
