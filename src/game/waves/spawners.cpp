#include "game/waves/spawners.h"

#include "engine/class_registry.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

const SpawnerRow kRows[] = {
    {"Spawner", 8.5f, false},        {"SpawnerBloxa", 39.3f, false},
    {"SpawnerGhost", 671.0f, true},  {"SpawnerGiant", 45.5f, false},
    {"SpawnerRock", 65.5f, false},   {"SpawnerSpeed", 45.0f, false},
    {"SpawnerStarsh", 26.5f, false}, {"SpawnerVerySpeed", 5.0f, false},
};

}  // namespace

void PeriodicSpawner::onCreate() {
  if (row_.accessKey) AccessUpdate();
}

void PeriodicSpawner::onFirstFrame() { startRoutine(SpawnCD()); }

void PeriodicSpawner::AccessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(block, false);
}

Routine PeriodicSpawner::SpawnCD() {
  co_await seconds(row_.period);
  release();
  startRoutine(SpawnCD());
}

void PeriodicSpawner::Repeat() { startRoutine(SpawnCD()); }

void PeriodicSpawner::release() {
  SpawnLimit* limit = object().get<SpawnLimit>();
  if (limit && !limit->admits()) return;
  // The achievement is earned before the zombie exists.
  if (row_.accessKey) writeAccess(world().prefs(), objectName, 1);
  SceneObject* zombie = copyAt(Zombie, SpawnPos);
  if (limit && zombie) limit->track(*zombie);
}

bool SpawnLimit::admits() {
  std::erase_if(released_, [](const ObjectRef& r) { return !r.get(); });
  alive = static_cast<int32_t>(released_.size());
  return maxAlive <= 0 || alive < maxAlive;
}

void SpawnLimit::track(SceneObject& released) {
  released_.emplace_back(&released);
  alive = static_cast<int32_t>(released_.size());
}

void registerSpawners(ClassRegistry& r) {
  r.add<SpawnLimit>("SpawnLimit")
      .summary("skips its object's spawner releases while maxAlive of its zombies are alive")
      .field("maxAlive", &SpawnLimit::maxAlive)
      .state("alive", &SpawnLimit::alive);
  for (const SpawnerRow& row : kRows) {
    auto b = r.add<PeriodicSpawner>(row.className,
                                    [&row] { return std::make_unique<PeriodicSpawner>(row); });
    b.summary("creates its Zombie template at SpawnPos every " + formatFloat(row.period) +
              " s of game time")
        .field("SpawnPos", &PeriodicSpawner::SpawnPos)
        .templateField("Zombie", &PeriodicSpawner::Zombie);
    if (row.accessKey)
      b.field("objectName", &PeriodicSpawner::objectName)
          .field("access", &PeriodicSpawner::access)
          .field("block", &PeriodicSpawner::block)
          .field("Achiv", &PeriodicSpawner::Achiv);
  }
}

}  // namespace horde
