// A level played for a long stretch of game time by a looping input script, sampled at
// checkpoints: frame time, heap in use and scene objects. The soak benchmark plays an hour of
// each level; a test plays ten minutes and checks that nothing grows.
#pragma once

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/build_order.h"
#include "content/input_script.h"
#include "engine/pref_store.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "game/classes.h"

namespace horde::soak {

constexpr float kFps = 60;

struct Checkpoint {
  double gameMinutes = 0;
  double frameMs = 0;  // mean wall time of a frame since the previous checkpoint
  double heapMb = 0;   // malloc'd bytes in use
  size_t objects = 0;  // scene objects
  int restarts = 0;    // times the level ended and was started again, so far
};

// What a player does over and over: entries at frames 1..period of each round.
struct Loop {
  std::vector<ScriptEntry> entries;
  uint64_t period = 0;
};

// Every two seconds: runs right for 40 frames and back left for 40, shooting three times and
// jumping once, so it meets and fights what the level sends and picks up what falls near it,
// without ever finishing the level.
inline Loop fightAroundTheStart() {
  Loop loop;
  loop.period = 120;
  const std::pair<uint64_t, const char*> taps[] = {
      {1, "Guns/Fire"}, {41, "Guns/Fire"}, {81, "Guns/Fire"}, {101, "Controls/Jump"}};
  const std::pair<uint64_t, const char*> holds[] = {{1, "Controls/Right"}, {61, "Controls/Left"}};
  auto add = [&](uint64_t frame, InputEvent::Type type, const char* button) {
    ScriptEntry e;
    e.frame = frame;
    e.event.type = type;
    e.event.target = button;
    loop.entries.push_back(e);
  };
  for (auto [frame, button] : taps) {
    add(frame, InputEvent::Type::Press, button);
    add(frame + 1, InputEvent::Type::Release, button);
  }
  for (auto [frame, button] : holds) {
    add(frame, InputEvent::Type::Press, button);
    add(frame + 40, InputEvent::Type::Release, button);
  }
  return loop;
}

// Whether the world has the button `event` is for, as a player would see it: shown for a press,
// there at all for a release (a button hidden while held still lets go). In the frame between
// a level's end and its retry the scene it went to is the one on screen, without the level's
// controls; the bot's loop skips them then rather than press what is not there.
inline bool canReach(const World& world, const InputEvent& event) {
  return world.findByPath(event.target, event.type != InputEvent::Type::Release) != nullptr;
}

inline double heapInUseMb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Plays build-order scene `scene` for `minutes` of game time at 60 fps, `loop` repeating, with a
// checkpoint every `every` minutes. When the level ends (another scene loads) it is loaded
// again, as a player pressing retry would.
inline std::vector<Checkpoint> play(int scene, double minutes, double every, const Loop& loop,
                                    const std::filesystem::path& dataDir = defaultDataDir()) {
  resetProcessState();
  BuildOrder order(dataDir);
  auto prefs = makeMemoryPrefStore();
  std::vector<Checkpoint> checkpoints;
  {
    World world(*prefs, gameClasses());
    world.log().recentLimit = 256;  // as in horde play
    order.configure(world);
    world.start(scene);
    const auto total = static_cast<uint64_t>(minutes * 60 * kFps);
    const auto step = static_cast<uint64_t>(every * 60 * kFps);
    int restarts = 0;
    auto windowStart = std::chrono::steady_clock::now();
    for (uint64_t f = 1; f <= total; ++f) {
      const uint64_t inRound = (f - 1) % loop.period + 1;
      for (const ScriptEntry& e : loop.entries)
        if (e.frame == inRound && canReach(world, e.event)) world.input().queue(e.event);
      world.runFrame(1.0f / kFps);
      if (world.scenes().activeIndex() != scene) {
        world.scenes().loadIndex(scene);
        ++restarts;
      }
      if (f % step == 0) {
        auto now = std::chrono::steady_clock::now();
        Checkpoint c;
        c.gameMinutes = static_cast<double>(f) / (60 * kFps);
        c.frameMs = std::chrono::duration<double, std::milli>(now - windowStart).count() /
                    static_cast<double>(step);
        c.heapMb = heapInUseMb();
        c.objects = world.objects().size();
        c.restarts = restarts;
        checkpoints.push_back(c);
        windowStart = std::chrono::steady_clock::now();
      }
    }
  }
  resetProcessState();
  return checkpoints;
}

// Least-squares growth per minute of `value` over the checkpoints from `from` on.
template <class Value>
double slopePerMinute(const std::vector<Checkpoint>& checkpoints, size_t from, Value value) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = from; i < checkpoints.size(); ++i) {
    const double x = checkpoints[i].gameMinutes, y = value(checkpoints[i]);
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

}  // namespace horde::soak
