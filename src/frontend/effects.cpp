/*
 * Turns events about watched objects into sounds, particles, muzzle flashes, screen shake and
 * death animations, and draws them. take() records what an event starts along with its time,
 * advance() moves the particles and drops whatever has run out, and the const drawing methods work
 * out each look from its age. The caller supplies the clock, in seconds, and should give advance()
 * and the drawing methods the same value. Snow and blinking keep no state here and follow from the
 * times passed in.
 */
#include "frontend/effects.h"

#include <algorithm>
#include <cmath>

#include "frontend/animator.h"

namespace horde::frontend {
namespace {

constexpr double kHitSeconds = 0.12;
constexpr double kHurtSeconds = 0.45;
constexpr double kShakeSeconds = 0.5;
constexpr double kFlashSeconds = 0.07;
constexpr double kSameSoundSeconds = 0.06;  // one clip at most this often
constexpr double kHurtSoundSeconds = 0.3;
constexpr float kGravity = -9;  // units a second squared, particles only
constexpr int kSnowflakes = 140;
constexpr Rgba kSpark{255, 226, 120, 255};
// An expiring object blinks for its last seconds, from kBlinkSlow to
// kBlinkFast blinks a second (at 60 frames a second the fastest is still
// about four frames on, four off).
constexpr double kBlinkSeconds = 3;
constexpr double kBlinkSlow = 2, kBlinkFast = 8;
// How close to its removal time an object counts as having run out of time
// (the world removes what is due within its own small margin).
constexpr double kExpiredMargin = 1e-3;

// Small deterministic noise, so a screenshot of the same frames is the same picture.
float unit(uint32_t& seed) {
  // A linear congruential step that wraps at 32 bits. The top 24 bits are used and fit a float
  // exactly, so the result is at least 0 and always below 1.
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / 16777216.0f;
}

}  // namespace

// Any of the three lookups may give null; the drawing code checks, so a missing picture only hides
// its own effects.
Effects::Effects(SpriteBank& sprites)
    : sprites_(sprites),
      dot_(sprites.lookup("fx_dot")),
      star_(sprites.lookup("fx_star")),
      flash_(sprites.lookup("fx_muzzle")) {}

void Effects::clear() {
  soundAt_.clear();
  particles_.clear();
  remains_.clear();
  flashes_.clear();
  // Far enough back that, on a clock starting at 0, neither the hurt bands nor the shake is
  // running.
  hurtAt_ = shakeAt_ = -10;
}

// Speeds run from 0.35 to 1.35 times `speed`, with an extra upward push of 0.6 times it, and lives
// from 0.45 to 0.8 seconds. The braces evaluate left to right, so the random draws keep a fixed
// order; reordering them changes the picture.
void Effects::burst(Vec2 at, Rgba color, int count, double now, float speed) {
  for (int i = 0; i < count; ++i) {
    float a = unit(seed_) * 6.2831853f, s = speed * (0.35f + unit(seed_));
    Rgba c = shade(color, 0.7f + 0.6f * unit(seed_));
    particles_.push_back({at,
                          {std::cos(a) * s, std::sin(a) * s + speed * 0.6f},
                          now,
                          0.45 + 0.35 * unit(seed_),
                          c,
                          0.09f + 0.08f * unit(seed_),
                          false});
  }
}

void Effects::sparkle(Vec2 at, double now) {
  for (int i = 0; i < 8; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / 8;
    particles_.push_back(
        {at, {std::cos(a) * 2.2f, std::sin(a) * 2.2f + 2.5f}, now, 0.5, kSpark, 0.22f, true});
  }
}

void Effects::sound(const std::string& clip, double now, double gap) {
  if (clip.empty() || !playSound) return;
  auto it = soundAt_.find(clip);
  // The time is stored only when a clip plays, so steady requests thin out instead of falling
  // silent: with a gap of 0.06, requests at 0, 0.03 and 0.07 play the first and last. A stored
  // time later than `now`, after the clock went back, does not mute.
  if (it != soundAt_.end() && now - it->second < gap && now >= it->second) return;
  soundAt_[clip] = now;
  playSound(clip, volume);
}

void Effects::take(const WatchEvent& e, double now) {
  const Watched& w = *e.object;
  const Look* look = w.look;
  auto play = [&](const std::string& clip) { sound(clip, now, kSameSoundSeconds); };
  switch (e.kind) {
    case WatchEvent::Kind::Shot:
      flashes_.push_back({e.at, now});
      break;
    case WatchEvent::Kind::Hit:
      // Without a look the clip is empty, and sound() drops it.
      play(look ? look->hitSound : "");
      if (look && look->vanish.burst) burst(e.at, *look->vanish.burst, 4, now, 2.5f);
      break;
    case WatchEvent::Kind::DropShown:
      play("win");
      break;
    case WatchEvent::Kind::GapPassed:
      play("tick");
      break;
    case WatchEvent::Kind::Hurt:
      hurtAt_ = now;
      // The gap is kept per clip name, so any other use of "hit" shares this record.
      sound("hit", now, kHurtSoundSeconds);
      break;
    // The margin catches removals just before the deadline: with expiresAt at 10, one at 9.9995
    // counts as expired and shows nothing.
    case WatchEvent::Kind::Vanished: {
      // A drop nobody took just runs out: no pickup sparkle, no death.
      if (!look || now + kExpiredMargin >= w.expiresAt) break;
      const Vanish& v = look->vanish;
      Vec2 centre = e.at;
      if (v.burst) burst(centre, *v.burst, 18, now, 4.5f);
      if (v.sparkle) sparkle(centre, now);
      if (v.shake > 0) {
        shakeAt_ = now;
        shakeSize_ = v.shake;
      }
      play(v.sound);
      if (!v.animation.empty()) {
        const std::string& name = look->picture.empty() ? w.picture : look->picture;
        const SpriteTexture* t = sprites_.lookup(name);
        const SpriteAnimation* a = t ? t->animation(v.animation) : nullptr;
        // Holds pointers to the picture and its animation, which must stay loaded until the
        // remains are erased or cleared.
        if (a) remains_.push_back({t, a, centre, w.size, w.facing < 0, now});
      }
      break;
    }
  }
}

void Effects::advance(double now) {
  // A clock that steps back gives a step of 0, so particles pause rather than run backwards.
  float dt = static_cast<float>(std::max(0.0, now - last_));
  last_ = now;
  for (Particle& p : particles_) {
    p.velocity.y += kGravity * dt;
    p.at.x += p.velocity.x * dt;
    p.at.y += p.velocity.y * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return now - p.born > p.life; });
  std::erase_if(flashes_, [&](const Flash& f) { return now - f.born > kFlashSeconds; });
  // The extra 0.4 seconds are the fade in drawWorld(), so the two must change together: 10 frames
  // at 10 a second stay for 1.4 seconds.
  std::erase_if(remains_, [&](const Remains& r) {
    return now - r.born > r.animation->count / r.animation->fps + 0.4;
  });
}

// The hurt and shake windows match those in drawHurt() and shake(); a longer effect there needs a
// longer window here.
bool Effects::moving(double now) const {
  return !particles_.empty() || !remains_.empty() || !flashes_.empty() ||
         (now >= hurtAt_ && now - hurtAt_ <= kHurtSeconds) ||
         (now >= shakeAt_ && now - shakeAt_ <= kShakeSeconds);
}

Vec2 Effects::shake(double now) const {
  double t = now - shakeAt_;
  if (t < 0 || t > kShakeSeconds) return {};
  // Fades evenly to nothing: halfway, at 0.25 seconds, the swing is half of shakeSize_. The two
  // sines run at different rates, so the motion does not stay on one line.
  float k = shakeSize_ * static_cast<float>(1 - t / kShakeSeconds);
  return {k * static_cast<float>(std::sin(t * 71)), k * static_cast<float>(std::sin(t * 53 + 1))};
}

bool Effects::shownWhileExpiring(const Watched& w, double now) {
  double left = w.expiresAt - now;
  if (!(left < kBlinkSeconds)) return true;  // not expiring (infinity), or not yet blinking
  left = std::max(left, 0.0);
  // Blinks so far: the rate rises evenly from slow to fast over the last
  // seconds, so the count is its integral; each blink starts shown.
  double gone = kBlinkSeconds - left;
  // After 1 second this is 2 + 1 = 3 blinks, after all 3 seconds 6 + 9 = 15. Multiplying the
  // current rate by the time instead would make the blinking jump.
  double blinks = kBlinkSlow * gone + (kBlinkFast - kBlinkSlow) * gone * gone / (2 * kBlinkSeconds);
  return blinks - std::floor(blinks) < 0.5;
}

float Effects::hitFlash(const Watched& w, double now) const {
  if (w.hitAt < 0 || now - w.hitAt > kHitSeconds) return 0;
  // In a few steps: each is a tint the software renderer keeps a copy of.
  return std::ceil(static_cast<float>(1 - (now - w.hitAt) / kHitSeconds) * 3) / 3;
}

void Effects::drawWorld(SpriteBatch& batch, const WorldView& view, double now) const {
  float ppu = view.pixelsPerUnit();
  // Takes a centre and size in world units and gives SDL's top-left corner, flipping y because
  // logical y grows upwards.
  auto place = [&](Vec2 at, Vec2 size) {
    Vec2 c = view.toLogical(at);
    float w = size.x * ppu, h = size.y * ppu;
    return SDL_FRect{c.x - w / 2, kLogicalHeight - c.y - h / 2, w, h};
  };
  for (const Remains& r : remains_) {
    double t = now - r.born;
    const SpriteFrame& f = r.picture->frames[frameAt(*r.animation, t)];
    double over = r.animation->count / r.animation->fps;
    // Opaque while the animation plays, then fading: 0.1 seconds past the end leaves three
    // quarters, or 191.
    uint8_t alpha =
        t <= over ? 255 : static_cast<uint8_t>(255 * std::max(0.0, 1 - (t - over) / 0.4));
    batch.quad(r.picture->texture, true, r.mirrored ? f.mirrored : f.rect, place(r.at, r.size),
               {255, 255, 255, alpha});
  }
  for (const Particle& p : particles_) {
    const SpriteTexture* t = p.star ? star_ : dot_;
    if (!t) continue;
    float left = static_cast<float>(1 - (now - p.born) / p.life);
    Rgba c = p.color;
    // The factor 1.5 keeps a particle opaque for the first third of its life before it fades.
    c.a = static_cast<uint8_t>(255 * std::clamp(left * 1.5f, 0.0f, 1.0f));
    batch.quad(t->texture, true, t->frames[0].rect, place(p.at, {p.size, p.size}), c);
  }
  if (flash_)
    for (const Flash& f : flashes_)
      batch.quad(flash_->texture, true, flash_->frames[0].rect, place(f.at, {0.6f, 0.45f}),
                 {255, 255, 255, 255});
}

void Effects::drawSnow(SpriteBatch& batch, double now) const {
  if (!dot_) return;
  // The same seed each frame gives every flake the same start, speed, size and sway, so its place
  // depends on `now` alone. Each flake takes five draws; adding one changes the whole pattern.
  uint32_t seed = 777;
  for (int i = 0; i < kSnowflakes; ++i) {
    float x0 = unit(seed) * kLogicalWidth, y0 = unit(seed) * kLogicalHeight;
    float fall = 30 + 50 * unit(seed), size = 3 + 4 * unit(seed), sway = unit(seed) * 6.28f;
    float t = static_cast<float>(now);
    float y = std::fmod(y0 + fall * t, static_cast<float>(kLogicalHeight) + 10) - 5;
    // Adding the width keeps the sum positive when the sway pulls a flake left of 0, since fmod
    // would keep a negative sign.
    float x = std::fmod(x0 + 18 * std::sin(t * 0.9f + sway) + 12 * t + kLogicalWidth,
                        static_cast<float>(kLogicalWidth));
    batch.quad(dot_->texture, true, dot_->frames[0].rect, {x, y, size, size}, {255, 255, 255, 220});
  }
}

void Effects::drawHurt(SDL_Renderer* r, double now) const {
  double t = now - hurtAt_;
  if (t < 0 || t > kHurtSeconds) return;
  float k = static_cast<float>(1 - t / kHurtSeconds);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // Bands that fade toward the middle of the screen.
  constexpr int kBands = 5;
  constexpr float kBand = 9;
  for (int i = 0; i < kBands; ++i) {
    // At the start the alphas run 170, 136, 102, 68 and 34 from the edge inward.
    auto a = static_cast<uint8_t>(170 * k * (kBands - i) / kBands);
    SDL_SetRenderDrawColor(r, 220, 20, 20, a);
    float d = i * kBand, w = kLogicalWidth - 2 * d, h = kLogicalHeight - 2 * d;
    // The side bars leave out the corners, so no pixel of a band is blended twice.
    SDL_FRect rects[4] = {{d, d, w, kBand},
                          {d, kLogicalHeight - d - kBand, w, kBand},
                          {d, d + kBand, kBand, h - 2 * kBand},
                          {kLogicalWidth - d - kBand, d + kBand, kBand, h - 2 * kBand}};
    SDL_RenderFillRectsF(r, rects, 4);
  }
}

}  // namespace horde::frontend
