/*
 * Chooses the frame, facing and lift an object is drawn with from its motion, its last shot and
 * the animations its picture has. poseOf tries the animations in a fixed order, and frameAt turns
 * the time since the chosen one began into a frame index. Nothing is kept between calls.
 */
#include "frontend/animator.h"

#include <cmath>

namespace horde::frontend {
namespace {

constexpr double kShootSeconds = 0.18;
constexpr float kMoving = 0.4f;    // units a second
constexpr float kAirborne = 0.8f;  // units a second up or down

}  // namespace

int frameAt(const SpriteAnimation& a, double seconds) {
  // At 10 frames a second, 0.57 s is step 5: with 4 frames a looping animation shows its second
  // frame, a run-once one its last. Negative times count as 0.
  long step = static_cast<long>(std::floor(std::max(0.0, seconds) * a.fps));
  if (a.once) return a.first + static_cast<int>(std::min<long>(step, a.count - 1));
  return a.first + static_cast<int>(step % a.count);
}

Pose poseOf(const SpriteTexture& t, const Watched& w, double now) {
  Pose pose;
  double age = now - w.born;
  const SpriteAnimation* a = nullptr;
  double since = age;
  bool turns = t.animation("run") || t.animation("walk") || t.animation("idle");
  // A negative shotAt means no shot. Only "shoot" is timed from the shot; the others run from the
  // object's birth.
  if (w.shotAt >= 0 && now - w.shotAt < kShootSeconds && (a = t.animation("shoot")))
    since = now - w.shotAt;
  if (!a && std::fabs(w.velocity.y) > kAirborne) a = t.animation("jump");
  if (!a && std::fabs(w.velocity.x) > kMoving) {
    // A shooter keeps facing its shots: running the other way is a run backwards.
    if (w.aim != 0 && (w.velocity.x > 0 ? 1 : -1) != w.facing) a = t.animation("back");
    if (!a) a = t.animation("run");
    if (!a) a = t.animation("walk");
  }
  if (!a) a = t.animation("idle");
  if (!a && !turns)
    for (const SpriteAnimation& any : t.animations)
      if (any.name != "death") {
        a = &any;
        break;
      }
  int index = a ? frameAt(*a, since) : 0;
  // An animation may name frames the picture lacks; frame 0 stands in.
  if (index < 0 || index >= static_cast<int>(t.frames.size())) index = 0;
  pose.frame = &t.frames[index];
  pose.mirrored = turns && w.facing < 0;
  if (t.bobPeriod > 0) {
    // The lift swings between 0 and bobHeight times the object's height: with a period of 2 s it
    // is half way up at age 0 and at the top at 0.5 s.
    double phase = 6.283185307 * (age / t.bobPeriod);
    pose.lift = static_cast<float>((0.5 + 0.5 * std::sin(phase)) * t.bobHeight) * w.size.y;
  }
  return pose;
}

}  // namespace horde::frontend
