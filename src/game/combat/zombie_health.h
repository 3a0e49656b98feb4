// The zombie health family: ZombieHealth (the basic zombie), the five
// special kinds ZombieBloxa, ZombieGiant, ZombieRock, ZombieSpeed,
// ZombieStarsh, and the small holders ZombieHealthTwo, GiantHp, Speedhp,
// PlayerHealth. One implementation; each class is a row of values.
//   TakeDamage(amount) (GiantHp: Driake): health -= amount in single
//     precision; at or below 0 the row's death runs, every time (no dead
//     flag: a second hit before the object is gone dies again).
//   death: drops at the drop points in the row's order, removal of the own
//     object, ZombieHealth.updateZombCounter(1) for the basic zombie only;
//     PlayerHealth loads build index 0 instead.
//   contact rule: when a trigger contact begins with an object of the row's
//     tag or name, that object's health of the row's target class takes
//     this zombie's `damage` (100).
// Other code finds a kind on an object by its registered class name with
// ZombieHealthKind::on(object, "ZombieHealth") and calls TakeDamage.
#pragma once

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "game/progress/counter_events.h"

namespace horde {

class ClassRegistry;

enum class DeathOrder {
  Drops132,          // drops 1, 3, 2; remove self; raise updateZombCounter
  Drops12,           // drops 1, 2; remove self
  Drop1RemoveDrop2,  // drop 1; remove self; drop 2
  RemoveOnly,        // remove self
  LoadFirstScene,    // SceneLoader.LoadIndex(0)
};

enum class ContactTest { None, Tag, Name };

struct ZombieHealthRow {
  const char* className;
  float startHealth;
  bool healthPublic;          // the level designer may set `health`
  const char* damageOp;       // "TakeDamage", or "Driake" on GiantHp
  bool hasContactDamage;      // carries the fixed `damage` field
  ContactTest test;           // what the contact rule compares
  const char* testValue;      // the tag or name it looks for
  const char* contactTarget;  // registered class it damages on the touched object
  int dropPoints;             // 0, 2 or 3 (spawnPoint/objToSpawn pairs)
  DeathOrder death;
};

class ZombieHealthKind : public Behaviour, public ZombieHealthEvents {
 public:
  explicit ZombieHealthKind(const ZombieHealthRow& row);

  float health;
  float damage = 100;
  ObjectRef spawnPoint;  // drop points: world position read at death
  ObjectRef objToSpawn;  // drop templates
  ObjectRef spawnPoin;
  ObjectRef objToSpaw;
  ObjectRef spawnPoi;
  ObjectRef objToSpa;

  // The damage rule; the row's death when health ends at or below 0.
  void TakeDamage(float amount);

  void onTriggerBegin(Collider& other) override;

  const ZombieHealthRow& row() const { return row_; }
  // The health kind registered as `className` on `object`, or nullptr.
  static ZombieHealthKind* on(const SceneObject& object, const char* className);

 private:
  void Die();
  const ZombieHealthRow& row_;
};

void registerZombieHealth(ClassRegistry& r);

}  // namespace horde
