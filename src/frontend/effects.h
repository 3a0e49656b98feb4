// Feedback drawn over the world, made only from what the world reports (see
// object_watch.h): a muzzle flash where a shot leaves, a white flash on a
// zombie that takes damage, a burst of particles and the death animation
// where one dies, a sparkle where a pickup was taken (not where one ran out
// of time), a drop blinking before it expires, a red flash at the
// screen's edge when the player is hurt, a camera shake, and falling snow.
// Sounds the world does not play itself (hits, pickups, deaths, the win
// as a loot case shows its drop, the reel's tick for a gap the world's
// frame stepped over) go to `playSound`. Nothing here changes the world.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/object_watch.h"
#include "frontend/screen_layout.h"
#include "frontend/sprite_bank.h"
#include "frontend/sprite_batch.h"

namespace horde::frontend {

class Effects {
 public:
  explicit Effects(SpriteBank& sprites);

  // Takes one event of the watch.
  void take(const WatchEvent& event, double now);
  // Particles move on to `now` (seconds of watch time).
  void advance(double now);
  // How far the camera is pushed now (world units).
  Vec2 shake(double now) const;
  // Whether anything the effects draw is on the move at `now`.
  bool moving(double now) const;
  // How white a hit object is drawn now, 0..1.
  float hitFlash(const Watched& w, double now) const;
  // Whether an object due to expire is drawn now: in its last seconds it
  // blinks, faster as its time runs out; anything else always shows.
  static bool shownWhileExpiring(const Watched& w, double now);

  void drawWorld(SpriteBatch& batch, const WorldView& view, double now) const;
  void drawSnow(SpriteBatch& batch, double now) const;
  // The red edge while the player is hurt (plain rectangles, after the batch).
  void drawHurt(SDL_Renderer* r, double now) const;

  std::function<void(const std::string& clip, float volume)> playSound;
  float volume = 1;  // of the feedback sounds
  size_t particles() const { return particles_.size(); }
  void clear();

 private:
  struct Particle {
    Vec2 at, velocity;
    double born, life;
    Rgba color;
    float size;  // world units
    bool star;
  };
  struct Remains {  // a death animation where an object went
    const SpriteTexture* picture;
    const SpriteAnimation* animation;
    Vec2 at, size;
    bool mirrored;
    double born;
  };
  struct Flash {
    Vec2 at;
    double born;
  };
  void burst(Vec2 at, Rgba color, int count, double now, float speed);
  // Starts `clip` unless it started less than `gap` seconds ago (a player
  // in a zombie's grip is hurt every physics step).
  void sound(const std::string& clip, double now, double gap);
  void sparkle(Vec2 at, double now);

  SpriteBank& sprites_;
  const SpriteTexture* dot_;
  const SpriteTexture* star_;
  const SpriteTexture* flash_;
  std::vector<Particle> particles_;
  std::vector<Remains> remains_;
  std::vector<Flash> flashes_;
  double hurtAt_ = -10;
  double shakeAt_ = -10;
  float shakeSize_ = 0;
  uint32_t seed_ = 12345;
  double last_ = 0;
  std::map<std::string, double> soundAt_;
};

}  // namespace horde::frontend
