// Which frame of its picture an object shows: the animation its motion asks
// for, among those its picture has, at the animation's own frame rate.
//   shoot  for a moment after it fired
//   jump   while it rises or falls
//   back   while a shooter moves away from the way it shoots
//   run, walk   while it moves sideways
//   idle   otherwise
// A picture with none of these plays its first animation (a coin's spin);
// "death" is kept for what an object leaves when it goes. A picture that has
// run, walk or idle faces the way its object last moved; one that shoots
// faces the way its shots fly.
#pragma once

#include "frontend/object_watch.h"
#include "frontend/sprite_bank.h"

namespace horde::frontend {

struct Pose {
  const SpriteFrame* frame = nullptr;
  bool mirrored = false;  // turned to face left
  float lift = 0;         // world units up (a bobbing pickup)
};

Pose poseOf(const SpriteTexture& picture, const Watched& watched, double now);

// Frame `index` of an animation started `seconds` ago (the last frame once a
// run-once animation is over). Returns the frame's index in the picture.
int frameAt(const SpriteAnimation& animation, double seconds);

}  // namespace horde::frontend
