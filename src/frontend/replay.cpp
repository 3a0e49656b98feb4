/*
 * Maps a pointer on the replay bar to the part it hits and, on the scrubber, to a frame, both from
 * the default ReplayBarLayout.
 */
#include "frontend/replay.h"

#include <algorithm>
#include <cmath>

namespace horde::frontend {

uint64_t scrubberFrame(float x, uint64_t end) {
  // Binding to a member of the temporary keeps the whole layout alive as long as t.
  const LogicalRect& t = ReplayBarLayout{}.track;
  float k = std::clamp((x - t.x) / t.w, 0.0f, 1.0f);
  // Rounds to the nearest frame: with end 1000, x = 681 is (681 - 556) / 250 = 0.5 along, so frame
  // 500.
  return static_cast<uint64_t>(std::llround(static_cast<double>(k) * static_cast<double>(end)));
}

ReplayBarHit hitReplayBar(Vec2 at, uint64_t end) {
  ReplayBarLayout l;
  if (!l.bar.contains(at)) return {};
  if (l.playPause.contains(at)) return {ReplayBarHit::Part::PlayPause};
  if (l.slower.contains(at)) return {ReplayBarHit::Part::Slower};
  if (l.faster.contains(at)) return {ReplayBarHit::Part::Faster};
  if (l.track.contains(at)) return {ReplayBarHit::Part::Track, scrubberFrame(at.x, end)};
  return {ReplayBarHit::Part::None};  // on the bar, between its parts: taken, does nothing
}

}  // namespace horde::frontend
