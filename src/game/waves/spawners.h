// Spawners: Spawner, SpawnerBloxa, SpawnerGhost, SpawnerGiant, SpawnerRock,
// SpawnerSpeed, SpawnerStarsh and SpawnerVerySpeed. One implementation; the
// rows differ in the period, and SpawnerGhost also keeps an access key.
// Each release is a chain of routines: each waits the period in game time,
// creates one zombie at the spawn point, starts its successor and ends; so no
// zombie comes at the start, and a pause (time scale 0) holds the wait.
#pragma once

#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/routine.h"

namespace horde {

template <class T>
class ClassBuilder;

struct SpawnerRow {
  const char* className;
  float period;            // seconds of game time between releases
  bool accessKey = false;  // SpawnerGhost: objectName + "Access", written 1 at each release
};

class PeriodicSpawner : public Behaviour {
 public:
  explicit PeriodicSpawner(const SpawnerRow& row) : row_(row) {}

  ObjectRef spawnPoint;
  ObjectRef zombieTemplate;
  // SpawnerGhost only.
  std::string objectName;
  int32_t access = 0;
  ObjectRef block;
  ObjectRef achievement;  // set in the level data; the cover is `block`, so nothing reads it

  void onCreate() override;
  void onFirstFrame() override;

  const SpawnerRow& row() const { return row_; }
  static std::span<const SpawnerRow> rows();
  static void describe(ClassBuilder<PeriodicSpawner>& b, const SpawnerRow& row);

 private:
  // One link of the chain: wait the period, release, start the next link.
  Routine spawnCycle();
  // Starts a link: each starts the next through here (a routine that calls
  // itself would be a new routine each time, not recursion).
  void startCycle();
  // Reads the access value and hides `block` when it is 1 (SpawnerGhost).
  void accessUpdate();
  void release();
  const SpawnerRow& row_;
};

}  // namespace horde
