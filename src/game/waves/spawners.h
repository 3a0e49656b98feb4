// Spawners: Spawner, SpawnerBloxa, SpawnerGhost, SpawnerGiant, SpawnerRock,
// SpawnerSpeed, SpawnerStarsh and SpawnerVerySpeed. One implementation; the
// rows differ in the period, and SpawnerGhost also keeps an access key.
// Each release is a chain of routines: SpawnCD waits the period in game time,
// creates one zombie at the spawn point, starts its successor and ends; so no
// zombie comes at the start, and a pause (time scale 0) holds the wait.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/routine.h"

namespace horde {

class ClassRegistry;

struct SpawnerRow {
  const char* className;
  float period;    // seconds of game time between releases
  bool accessKey;  // SpawnerGhost: objectName + "Access", written 1 at each release
};

class PeriodicSpawner : public Behaviour {
 public:
  explicit PeriodicSpawner(const SpawnerRow& row) : row_(row) {}

  ObjectRef SpawnPos;
  ObjectRef Zombie;
  // SpawnerGhost only.
  std::string objectName;
  int32_t access = 0;
  ObjectRef block;
  ObjectRef Achiv;  // kept for the level designer; nothing reads it

  void onCreate() override;
  void onFirstFrame() override;

  // Private to the level: nothing in the game calls these.
  Routine SpawnCD();
  // Starts one more chain beside the running one.
  void Repeat();
  // Reads the access value and hides `block` when it is 1 (SpawnerGhost).
  void AccessUpdate();

  const SpawnerRow& row() const { return row_; }

 private:
  void release();
  const SpawnerRow& row_;
};

// Beside a spawner on its object: while `maxAlive` of the zombies that spawner released are
// still alive, its releases are skipped, so a level played for hours keeps a bounded crowd
// waiting for the player.
class SpawnLimit : public Behaviour {
 public:
  int32_t maxAlive = 0;  // 0: no limit
  int32_t alive = 0;     // shown in the dump: released and not yet destroyed

  // Whether one more may be released now.
  bool admits();
  void track(SceneObject& released);

 private:
  std::vector<ObjectRef> released_;
};

void registerSpawners(ClassRegistry& r);

}  // namespace horde
