// The replay of an input script in the window (`horde play --input`, a
// shared link in the page): where it is on its timeline, whether it plays
// and how fast, and the small bar that shows and steers it. The world of a
// replay is deterministic, so a seek plays the script again from the start
// to the frame asked for (PlaySession::seek); the bar only says where.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/vec.h"
#include "frontend/letterbox.h"

namespace horde::frontend {

constexpr std::array<float, 6> kReplaySpeeds = {0.25f, 0.5f, 1, 2, 4, 8};

struct Replay {
  uint64_t end = 0;     // the run's last frame (a saved run's own, else the script's last entry)
  bool saved = false;   // a saved run: it stops at its end; a plain script plays on, live
  bool playing = true;  // false: paused by the player, or at the end of a saved run
  int speed = 2;        // index into kReplaySpeeds
  float factor() const { return kReplaySpeeds[static_cast<size_t>(speed)]; }
  // Whether the frame about to run still belongs to the script: the player's own input waits
  // until the end, so the world seen is the run's.
  bool holdsInput(uint64_t frameAboutToRun) const { return frameAboutToRun <= end; }
};

// The bar's parts on the logical screen (y up): along the bottom, between a
// level's run buttons and its fire and jump buttons.
struct ReplayBarLayout {
  LogicalRect bar{380, 8, 520, 44};
  LogicalRect playPause{384, 12, 40, 36};
  LogicalRect slower{428, 12, 30, 36};
  LogicalRect speedText{458, 12, 56, 36};
  LogicalRect faster{514, 12, 30, 36};
  LogicalRect track{556, 12, 250, 36};  // the scrubber: frame 0 at its left end, the end at right
  LogicalRect frameText{810, 12, 86, 36};
};

// What a pointer at `at` does on the bar; the scrubber gives the frame under it.
struct ReplayBarHit {
  enum class Part { None, PlayPause, Slower, Faster, Track };
  Part part = Part::None;
  uint64_t frame = 0;
};
ReplayBarHit hitReplayBar(Vec2 at, uint64_t end);
// The frame the scrubber's point `x` stands for (clamped to the track).
uint64_t scrubberFrame(float x, uint64_t end);

}  // namespace horde::frontend
