// What the window remembers of each drawn object from one world frame to the
// next, to animate it and to notice what happened to it: how it moves and
// which way it faces, when it fired, when its health dropped, when it
// vanished (destroyed, not at a scene change), when it is due to expire
// (an object whose Destroyd has started), when a loot case's reel
// showed its drop panel, and which gaps of the reel passed its marker.
// Reads the world only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/dressing.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace horde {
class ZombieHealthKind;
class HealthPool;
class Cases;
class TimedRemoval;
}  // namespace horde

namespace horde::frontend {

struct Watched {
  bool used = false;
  uint32_t generation = 0;
  uint64_t stamp = 0;                // the last observation that found it
  SpriteRenderer* sprite = nullptr;  // none: an object that draws no sprite
  const Look* look = nullptr;
  ZombieHealthKind* zombieHealth = nullptr;
  HealthPool* pool = nullptr;
  float health = 0;
  Vec2 position;
  Vec2 size;       // world units, as last drawn
  Vec2 velocity;   // world units a second, from the last frames
  int facing = 1;  // +1 right, -1 left; kept while it stands
  // A shooter faces the way its shots fly (+1 right, -1 left) whichever way
  // it runs; 0 for anything that does not shoot.
  int aim = 0;
  double born = 0;              // seconds of watch time when first seen
  double hitAt = -1;            // when its health last dropped
  double shotAt = -1;           // when it last fired
  std::string picture;          // the picture it showed
  const Cases* reel = nullptr;  // a loot case's reel on it
  bool dropShown = false;       // the reel's drop panel, as last seen
  bool reelSeen = false;        // reelX holds the container's last place
  float reelX = 0;              // the reel container's world x, as last seen
  bool reelTicked = false;      // the world ticked for the gap coming to the marker
  // Its Destroyd, which removes it a fixed time after it starts, and the
  // game time the world will remove it at (infinity until known).
  const TimedRemoval* expiry = nullptr;
  bool expiryKnown = false;
  double expiresAt = std::numeric_limits<double>::infinity();
};

// Something the effects show.
struct WatchEvent {
  // DropShown: a reel's drop panel came up (at the panel). GapPassed: the
  // gap between two of a reel's cards passed its marker (world x = 0)
  // without the world ticking for it (at speed a frame steps over it).
  enum class Kind { Vanished, Hit, Hurt, Shot, DropShown, GapPassed } kind;
  const Watched* object;  // still valid during the callback
  Vec2 at;                // world position (the muzzle for a shot)
};

class ObjectWatch {
 public:
  explicit ObjectWatch(const Dressing& dressing) : dressing_(dressing) {}

  // Once per world frame (more calls in the same frame do nothing). Events
  // go to `onEvent` in the order they happened.
  void observe(World& world, const std::function<void(const WatchEvent&)>& onEvent);
  // The world's game time at the last observe: the clock of animations and
  // effects, so they stand still while the game is paused.
  double now() const { return now_; }
  // The memory of an object seen by the last observe (every live object),
  // or nullptr.
  const Watched* find(const SceneObject& object) const;
  const std::string& sceneName() const { return scene_; }
  // Counts the scenes watched: it changes when a scene replaces another.
  int scenesSeen() const { return scenes_; }
  // The dressing's look for any object (screen controls included), kept
  // per object until the scene changes.
  const Look* lookFor(const SceneObject& object);

 private:
  Watched& slot(ObjectId id);
  // When each object whose Destroyd started since the last observe goes.
  void readExpiries(const World& world);
  // The gaps between the reel's cards that passed the marker this frame.
  int gapsPassed(Watched& w);
  const Dressing& dressing_;
  std::vector<Watched> slots_;      // by object slot index
  std::vector<uint32_t> expiring_;  // slots whose Destroyd started, removal time not yet read
  struct KnownLook {
    uint32_t generation = UINT32_MAX;
    const Look* look = nullptr;
  };
  std::vector<KnownLook> looks_;  // by object slot index
  uint64_t frame_ = UINT64_MAX;
  uint64_t stamp_ = 0;
  size_t loads_ = 0, sounds_ = 0;
  double now_ = 0;
  std::string scene_;
  int scenes_ = 0;
};

}  // namespace horde::frontend
