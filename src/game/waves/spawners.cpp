/*
 * Copies a template into the scene on a fixed period, held back by an optional limit on the same
 * object. Each release first asks that limit; a refusal creates nothing, and the next attempt
 * comes a full period later. A copy that is made is handed back to the limit, whose list of
 * references is what the next check counts.
 */
#include "game/waves/spawners.h"

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

const SpawnerRow kRows[] = {
    {.className = "Spawner", .period = 8.5f},
    {.className = "SpawnerBloxa", .period = 39.3f},
    {.className = "SpawnerGhost", .period = 671.0f, .accessKey = true},
    {.className = "SpawnerGiant", .period = 45.5f},
    {.className = "SpawnerRock", .period = 65.5f},
    {.className = "SpawnerSpeed", .period = 45.0f},
    {.className = "SpawnerStarsh", .period = 26.5f},
    {.className = "SpawnerVerySpeed", .period = 5.0f},
};

}  // namespace

std::span<const SpawnerRow> PeriodicSpawner::rows() { return kRows; }

void PeriodicSpawner::onCreate() {
  if (row_.accessKey) AccessUpdate();
}

void PeriodicSpawner::onFirstFrame() { startRoutine(spawnCycle()); }

// Runs at creation, so a key written by a later release changes neither `access` nor `block` on
// this instance.
void PeriodicSpawner::AccessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(block, false);
}

Routine PeriodicSpawner::spawnCycle() {
  co_await seconds(row_.period);
  release();
  startRoutine(spawnCycle());
}

void PeriodicSpawner::release() {
  SpawnLimit* limit = object().get<SpawnLimit>();
  // Leaving here also skips the access key: a refused release earns nothing.
  if (limit && !limit->admits(spawnPoint.get())) return;
  // The achievement is earned before the zombie exists.
  if (row_.accessKey) writeAccess(world().prefs(), objectName, 1);
  SceneObject* zombie = copyAt(zombieTemplate, spawnPoint);
  if (limit && zombie) limit->track(*zombie);
}

bool SpawnLimit::admits(const SceneObject* spawnPoint) {
  // A reference whose object is gone yields null. Dropping those first keeps dead zombies from
  // counting against maxAlive.
  std::erase_if(released_, [](const ObjectRef& r) { return !r.get(); });
  alive = static_cast<int32_t>(released_.size());
  nearby = 0;
  if (maxNearby > 0 && spawnPoint) {
    const Vec3 at = spawnPoint->position();
    for (SceneObject* o : world().objects()) {
      if (!o->get<Collider>() || !o->activeInHierarchy()) continue;
      const Vec3 p = o->position();
      const float dx = p.x - at.x, dy = p.y - at.y;
      // Squared distances avoid a root, z is ignored, and the rim counts: with radius 5, an offset
      // of (3, 4) gives 25 <= 25.
      if (dx * dx + dy * dy <= radius * radius) ++nearby;
    }
  }
  // Both limits must leave room. With maxAlive 3, two living zombies admit another and three
  // refuse it; without a spawn point nearby stays 0, so a positive maxNearby passes.
  return (maxAlive <= 0 || alive < maxAlive) && (maxNearby <= 0 || nearby < maxNearby);
}

void SpawnLimit::track(SceneObject& released) {
  released_.emplace_back(&released);
  alive = static_cast<int32_t>(released_.size());
}

void SpawnLimit::describe(ClassBuilder<SpawnLimit>& b) {
  b.summary("skips its object's spawner releases while maxAlive of its zombies are alive")
      .field("maxAlive", &SpawnLimit::maxAlive)
      .field("maxNearby", &SpawnLimit::maxNearby)
      .field("radius", &SpawnLimit::radius)
      .state("alive", &SpawnLimit::alive)
      .state("nearby", &SpawnLimit::nearby);
}

void PeriodicSpawner::describe(ClassBuilder<PeriodicSpawner>& b, const SpawnerRow& row) {
  b.summary("creates its Zombie template at SpawnPos every " + formatFloat(row.period) +
            " s of game time")
      .field("SpawnPos", &PeriodicSpawner::spawnPoint)
      .templateField("Zombie", &PeriodicSpawner::zombieTemplate);
  if (row.accessKey)
    b.field("objectName", &PeriodicSpawner::objectName)
        .field("access", &PeriodicSpawner::access)
        .field("block", &PeriodicSpawner::block)
        .field("Achiv", &PeriodicSpawner::achievement);
}

}  // namespace horde
