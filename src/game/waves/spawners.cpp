/*
 * Creates copies of a template at an interval taken from the row of each class. onFirstFrame
 * starts the cycle, and release does the work of one round. Rows with accessKey also write an
 * access value at each release, while the cover is compared with that value at creation, so a
 * release does not hide the cover of the object that is already running.
 */
#include "game/waves/spawners.h"

#include "engine/class_registry.h"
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
  if (row_.accessKey) accessUpdate();
}

void PeriodicSpawner::onFirstFrame() { startCycle(); }

void PeriodicSpawner::startCycle() { startRoutine(spawnCycle()); }

void PeriodicSpawner::accessUpdate() {
  // Any value other than 1 leaves the cover as it was.
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(block, false);
}

Routine PeriodicSpawner::spawnCycle() {
  // The wait comes first in each link: with a period of 8.5 the releases fall at about 8.5, 17 and
  // 25.5 seconds.
  co_await seconds(row_.period);
  release();
  startCycle();
}

void PeriodicSpawner::release() {
  // The achievement is earned before the zombie exists.
  if (row_.accessKey) writeAccess(world().prefs(), objectName, 1);
  copyAt(zombieTemplate, spawnPoint);
}

void PeriodicSpawner::describe(ClassBuilder<PeriodicSpawner>& b, const SpawnerRow& row) {
  b.summary("creates its Zombie template at SpawnPos every " + formatFloat(row.period) +
            " s of game time")
      .field("SpawnPos", &PeriodicSpawner::spawnPoint)
      .templateField("Zombie", &PeriodicSpawner::zombieTemplate);
  // SpawnerGhost is the one row that sets accessKey, so the other seven classes are described
  // without these four fields.
  if (row.accessKey)
    b.field("objectName", &PeriodicSpawner::objectName)
        .field("access", &PeriodicSpawner::access)
        .field("block", &PeriodicSpawner::block)
        .field("Achiv", &PeriodicSpawner::achievement);
}

}  // namespace horde
