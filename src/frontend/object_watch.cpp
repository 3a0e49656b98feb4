#include "frontend/object_watch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics.h"
#include "engine/ui.h"
#include "game/combat/player_health.h"
#include "game/combat/projectile.h"
#include "game/combat/zombie_health.h"
#include "game/control/shooting.h"
#include "game/economy/cases.h"
#include "game/navigation/timed_removal.h"

namespace horde::frontend {
namespace {

constexpr float kFacingSpeed = 0.4f;  // units a second before an object turns

// Whether a reel's drop panel is up.
bool dropShown(const Cases& reel) {
  const SceneObject* panel = reel.dropPan.get();
  return panel && panel->activeInHierarchy();
}

// The way a shooter's shots fly: as its shot template's projectile pushes
// them (along +x unless the push is negative); 0 for no gun.
int aimOf(const SceneObject& object) {
  const Shooting* gun = object.get<Shooting>();
  if (!gun) return 0;
  const SceneObject* shot = gun->shotTemplate.get();
  const Projectile* push = shot ? shot->get<Projectile>() : nullptr;
  return push && push->force < 0 ? -1 : 1;
}

}  // namespace

int ObjectWatch::gapsPassed(Watched& w) {
  const SceneObject* container = w.reel->reel.get();
  if (!container) return 0;
  float x = container->position().x;
  bool seen = w.reelSeen;
  float before = w.reelX;
  w.reelSeen = true;
  w.reelX = x;
  if (!seen || x == before) return 0;
  // The middle of each gap, in the container's frame: between one card's
  // right edge and the next one's left edge.
  struct Card {
    float left, right;
  };
  std::vector<Card> cards;
  for (const SceneObject* c : container->children()) {
    const BoxCollider* box = c->get<BoxCollider>();
    if (!box || !c->activeInHierarchy()) continue;
    float at = c->position().x - x, half = std::fabs(box->size.x * c->scale().x) / 2;
    cards.push_back({at - half, at + half});
  }
  std::sort(cards.begin(), cards.end(),
            [](const Card& a, const Card& b) { return a.left < b.left; });
  // The marker at world x = 0 lies at -x in the container's frame; it moved
  // from -before to -x.
  float lo = std::min(-before, -x), hi = std::max(-before, -x);
  int passed = 0;
  for (size_t i = 1; i < cards.size(); ++i) {
    float gap = (cards[i - 1].right + cards[i].left) / 2;
    if (cards[i].left > cards[i - 1].right && gap > lo && gap <= hi) ++passed;
  }
  return passed;
}

void ObjectWatch::readExpiries(const World& world) {
  // A Destroyd asks for its removal in its first frame; the world's queue
  // then holds the time, read once (one pass however many started).
  if (expiring_.empty()) return;
  for (const World::PendingDestroy& d : world.pendingDestructions()) {
    if (!std::isfinite(d.due) || d.id.index >= slots_.size()) continue;
    Watched& w = slots_[d.id.index];
    if (w.used && w.generation == d.id.generation && w.expiry && !w.expiryKnown)
      w.expiresAt = std::min(w.expiresAt, d.due);
  }
  for (uint32_t index : expiring_) slots_[index].expiryKnown = true;
  expiring_.clear();
}

// Growing may move the slots, so references from an earlier call are no longer good.
Watched& ObjectWatch::slot(ObjectId id) {
  if (id.index >= slots_.size()) slots_.resize(id.index + 1);
  return slots_[id.index];
}

const Watched* ObjectWatch::find(const SceneObject& object) const {
  ObjectId id = object.id();
  if (id.index >= slots_.size()) return nullptr;
  const Watched& w = slots_[id.index];
  return w.used && w.generation == id.generation ? &w : nullptr;
}

const Look* ObjectWatch::lookFor(const SceneObject& object) {
  ObjectId id = object.id();
  if (id.index >= looks_.size()) looks_.resize(id.index + 1);
  KnownLook& k = looks_[id.index];
  // A null look is remembered too, so the dressing is asked once per object and scene.
  if (k.generation != id.generation) k = {id.generation, dressing_.lookOf(object, scene_)};
  return k.look;
}

void ObjectWatch::observe(World& world, const std::function<void(const WatchEvent&)>& onEvent) {
  if (world.frame() == frame_) return;
  frame_ = world.frame();
  // Game time: what the window shows stands still while the game is paused.
  float dt = static_cast<float>(world.gameTime() - now_);
  bool running = dt > 0;
  now_ = world.gameTime();
  ++stamp_;
  const WorldLog& log = world.log();
  if (log.loads.size() != loads_ || scene_ != world.scenes().activeName()) {
    // A new scene: what went with the old one did not vanish.
    loads_ = log.loads.size();
    scene_ = world.scenes().activeName();
    slots_.clear();
    looks_.clear();
    ++scenes_;
  }
  for (SceneObject* o : world.objects()) {
    ObjectId id = o->id();
    Watched& w = slot(id);
    if (!w.used || w.generation != id.generation) {
      // Components are looked up once per object, not every frame.
      w = Watched{};
      w.used = true;
      w.generation = id.generation;
      w.sprite = o->get<SpriteRenderer>();
      w.look = dressing_.lookOf(*o, scene_);
      for (const auto& c : o->components()) {
        if (!w.zombieHealth) w.zombieHealth = dynamic_cast<ZombieHealthKind*>(c.get());
        if (!w.pool) w.pool = dynamic_cast<HealthPool*>(c.get());
        if (const auto* t = dynamic_cast<const TimedRemoval*>(c.get());
            t && !w.expiry && std::strcmp(t->row().className, "Destroyd") == 0)
          w.expiry = t;
      }
      w.health = w.zombieHealth ? w.zombieHealth->health
                 : w.pool       ? static_cast<float>(w.pool->health)
                                : 0;
      w.position = o->position().xy();
      w.aim = aimOf(*o);
      if (w.aim != 0) w.facing = w.aim;
      // Neighbours do not spin and bob in step.
      w.born = now_ - 0.137 * (id.index % 11);
      w.reel = o->get<Cases>();
      // A panel already up when first seen came with the scene: no news.
      w.dropShown = w.reel && dropShown(*w.reel);
    }
    w.stamp = stamp_;
    if (w.expiry && !w.expiryKnown && w.expiry->firstFrameDone()) expiring_.push_back(id.index);
    if (w.reel) {
      bool shown = dropShown(*w.reel);
      if (shown && !w.dropShown)
        onEvent({WatchEvent::Kind::DropShown, &w, w.reel->dropPan.get()->position().xy()});
      w.dropShown = shown;
      // The world ticks as the marker enters a gap, when a frame lands in
      // it; a gap it ticked for passes quietly, one a fast frame stepped
      // over ticks here.
      for (size_t i = sounds_; i < log.sounds.size(); ++i)
        if (log.sounds[i].object == o->path()) w.reelTicked = true;
      for (int n = gapsPassed(w); n > 0; --n) {
        if (w.reelTicked)
          w.reelTicked = false;
        else
          onEvent({WatchEvent::Kind::GapPassed, &w, o->position().xy()});
      }
    }
    if (!w.sprite && !w.look) continue;  // nothing drawn, nothing to leave behind
    Vec2 p = o->position().xy();
    if (running) w.velocity = {(p.x - w.position.x) / dt, (p.y - w.position.y) / dt};
    w.position = p;
    Vec3 scale = o->scale();
    if (w.sprite) {
      w.size = {std::fabs(w.sprite->size.x * scale.x), std::fabs(w.sprite->size.y * scale.y)};
      w.picture = w.sprite->picture.name;
    }
    if (w.aim == 0 && w.velocity.x > kFacingSpeed) w.facing = 1;
    if (w.aim == 0 && w.velocity.x < -kFacingSpeed) w.facing = -1;
    float health = w.zombieHealth ? w.zombieHealth->health
                   : w.pool       ? static_cast<float>(w.pool->health)
                                  : 0;
    if (health < w.health) {
      if (w.zombieHealth) w.hitAt = now_;  // a zombie flashes; a melting block does not
      bool player = o->tag() == "Player";
      onEvent({player ? WatchEvent::Kind::Hurt : WatchEvent::Kind::Hit, &w, p});
    }
    w.health = health;
  }
  readExpiries(world);
  if (log.sounds.size() < sounds_) sounds_ = 0;
  // Shots: a shooter's own sound starting is the moment it fired.
  for (; sounds_ < log.sounds.size(); ++sounds_) {
    const WorldLog::Sound& s = log.sounds[sounds_];
    if (s.layered) continue;
    SceneObject* shooter = world.findByPath(s.object);
    if (!shooter) continue;
    Shooting* gun = shooter->get<Shooting>();
    if (!gun) continue;
    Vec2 muzzle = gun->startPos ? gun->startPos->position().xy() : shooter->position().xy();
    const Watched* drawn = find(*shooter);
    if (drawn) const_cast<Watched*>(drawn)->shotAt = now_;
    Watched none;
    onEvent({WatchEvent::Kind::Shot, drawn ? drawn : &none, muzzle});
  }
  for (Watched& w : slots_)
    if (w.used && w.stamp != stamp_) {
      if (w.sprite || w.look) onEvent({WatchEvent::Kind::Vanished, &w, w.position});
      w.used = false;
    }
}

}  // namespace horde::frontend
