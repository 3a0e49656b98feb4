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

#include <span>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

enum class DeathOrder {
  ThreeDropsCounted,  // drops 1, 3, 2; remove self; raise updateZombCounter
  TwoDrops,           // drops 1, 2; remove self
  DropRemoveDrop,     // drop 1; remove self; drop 2
  RemoveOnly,         // remove self
  LoadFirstScene,     // SceneLoader::loadIndex(0)
};

enum class ContactTest { None, Tag, Name };

struct ZombieHealthRow {
  const char* className;
  float startHealth = 1;
  bool healthPublic = false;             // the level designer may set `health`
  const char* damageOp = "TakeDamage";   // GiantHp calls it "Driake"
  bool hasContactDamage = false;         // carries the fixed `damage` field
  ContactTest test = ContactTest::None;  // what the contact rule compares
  const char* testValue = nullptr;       // the tag or name it looks for
  const char* contactTarget = nullptr;   // registered class it damages on the touched object
  int dropPoints = 0;                    // 0, 2 or 3 (spawn point and template pairs)
  DeathOrder death = DeathOrder::RemoveOnly;
};

class ZombieHealthKind : public Behaviour, public ZombieHealthEvents {
 public:
  explicit ZombieHealthKind(const ZombieHealthRow& row);

  float health;
  float damage = 100;
  // Drop points (world position read at death) and their templates.
  ObjectRef spawnPoint;
  ObjectRef objToSpawn;
  ObjectRef spawnPoint2;
  ObjectRef objToSpawn2;
  ObjectRef spawnPoint3;
  ObjectRef objToSpawn3;

  // The damage rule; the row's death when health ends at or below 0.
  void takeDamage(float amount);

  void onTriggerBegin(Collider& other) override;

  const ZombieHealthRow& row() const { return row_; }
  static std::span<const ZombieHealthRow> rows();
  static void describe(ClassBuilder<ZombieHealthKind>& b, const ZombieHealthRow& row);
  // The health kind registered as `className` on `object`, or nullptr.
  static ZombieHealthKind* on(const SceneObject& object, const char* className);

 private:
  void die();
  const ZombieHealthRow& row_;
};

}  // namespace horde
