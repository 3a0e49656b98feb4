/*
 * Float health for zombies and similar holders, with start value, contact rule and death taken
 * from a table row. Damage arrives through takeDamage, either from a projectile or from another
 * holder's trigger contact, and die runs the row's ending when health reaches zero. Drops are
 * copied from the holder's own points, and removal is requested, not immediate.
 */
#include "game/combat/zombie_health.h"

#include <memory>

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace horde {
namespace {

using enum ContactTest;
using enum DeathOrder;

// testValue is compared exactly, case included, with the tag or the name of the touched object.
// contactTarget is a separate condition: the touched object must also carry that health class, or
// the contact does nothing.
const ZombieHealthRow kRows[] = {
    {.className = "ZombieHealth",
     .healthPublic = true,
     .hasContactDamage = true,
     .test = Tag,
     .testValue = "player",
     .contactTarget = "ZombieHealth",
     .dropPoints = 3,
     .death = ThreeDropsCounted},
    {.className = "ZombieBloxa",
     .startHealth = 0.5f,
     .hasContactDamage = true,
     .test = Name,
     .testValue = "human",
     .contactTarget = "ZombieBloxa",
     .dropPoints = 2,
     .death = TwoDrops},
    {.className = "ZombieGiant",
     .startHealth = 3,
     .hasContactDamage = true,
     .test = Name,
     .testValue = "human",
     .contactTarget = "ZombieGiant",
     .dropPoints = 2,
     .death = TwoDrops},
    {.className = "ZombieRock",
     .startHealth = 5,
     .hasContactDamage = true,
     .test = Name,
     .testValue = "human",
     .contactTarget = "ZombieRock",
     .dropPoints = 2,
     .death = TwoDrops},
    // The fast zombie's contact hurts a touched giant, not another fast one.
    {.className = "ZombieSpeed",
     .startHealth = 0.5f,
     .hasContactDamage = true,
     .test = Name,
     .testValue = "human",
     .contactTarget = "ZombieGiant",
     .dropPoints = 2,
     .death = TwoDrops},
    {.className = "ZombieStarsh",
     .startHealth = 2,
     .hasContactDamage = true,
     .test = Name,
     .testValue = "human",
     .contactTarget = "ZombieStarsh",
     .dropPoints = 2,
     .death = DropRemoveDrop},
    {.className = "ZombieHealthTwo",
     .hasContactDamage = true,
     .test = Tag,
     .testValue = "Player",
     .contactTarget = "ZombieHealthTwo"},
    {.className = "GiantHp", .damageOp = "Driake"},
    {.className = "Speedhp"},
    {.className = "PlayerHealth", .healthPublic = true, .death = LoadFirstScene},
};

}  // namespace

std::span<const ZombieHealthRow> ZombieHealthKind::rows() { return kRows; }

ZombieHealthKind::ZombieHealthKind(const ZombieHealthRow& row)
    : health(row.startHealth), row_(row) {}

ZombieHealthKind* ZombieHealthKind::on(const SceneObject& object, const char* className) {
  // The result is null when the component found is not a ZombieHealthKind, so callers must test
  // it.
  return dynamic_cast<ZombieHealthKind*>(object.findComponent(className));
}

// There is no dead flag, so a further hit before the object is gone runs die again. Starting at
// 0.5, hits of 0.06 kill on the ninth: eight take 0.48, the ninth brings it to about -0.04.
void ZombieHealthKind::takeDamage(float amount) {
  health = health - amount;
  // Exactly 0 dies; a health that is not a number does not.
  if (health <= 0) die();
}

void ZombieHealthKind::die() {
  // A drop without its point or template is skipped; the death goes on.
  switch (row_.death) {
    case ThreeDropsCounted:
      copyAt(objToSpawn, spawnPoint);
      // The third point is served before the second, so copies appear in the order first, third,
      // second.
      copyAt(objToSpawn3, spawnPoint3);
      copyAt(objToSpawn2, spawnPoint2);
      destroySelf();
      // Of the deaths here, only this one raises the counter, by 1 per run of die.
      updateZombCounter.raise(1);
      break;
    case TwoDrops:
      copyAt(objToSpawn, spawnPoint);
      copyAt(objToSpawn2, spawnPoint2);
      destroySelf();
      break;
    case DropRemoveDrop:
      // Removal happens after the step, so the second point is still there.
      copyAt(objToSpawn, spawnPoint);
      destroySelf();
      copyAt(objToSpawn2, spawnPoint2);
      break;
    case RemoveOnly:
      destroySelf();
      break;
    case LoadFirstScene:
      // This death drops nothing and does not request removal of the object; it only loads the
      // scene.
      world().scenes().loadIndex(0);
      break;
  }
}

void ZombieHealthKind::onTriggerBegin(Collider& other) {
  if (row_.test == None) return;
  SceneObject& touched = other.object();
  const std::string& seen = row_.test == Tag ? touched.tag() : touched.name();
  if (seen != row_.testValue) return;
  // The touched object loses health, by this object's damage value; the holder itself is not hurt
  // by the contact.
  if (ZombieHealthKind* target = on(touched, row_.contactTarget)) target->takeDamage(damage);
}

void ZombieHealthKind::describe(ClassBuilder<ZombieHealthKind>& b, const ZombieHealthRow& row) {
  b.summary(row.death == LoadFirstScene ? "health holder whose death loads build index 0"
                                        : "zombie health: damage, death and drops");
  if (row.healthPublic)
    b.field("health", &ZombieHealthKind::health);
  else
    b.state("health", &ZombieHealthKind::health);
  if (row.hasContactDamage) b.state("damage", &ZombieHealthKind::damage);
  // The thresholds add up: a row with 3 drop points registers this pair of points as well as the
  // third one below, a row with 2 only this pair.
  if (row.dropPoints >= 2) {
    b.field("spawnPoint", &ZombieHealthKind::spawnPoint);
    b.templateField("objToSpawn", &ZombieHealthKind::objToSpawn);
    b.field("spawnPoin", &ZombieHealthKind::spawnPoint2);
    b.templateField("objToSpaw", &ZombieHealthKind::objToSpawn2);
  }
  if (row.dropPoints >= 3) {
    // Names get shorter as the points go up: spawnPoi is spawnPoint3 and objToSpa is objToSpawn3.
    b.field("spawnPoi", &ZombieHealthKind::spawnPoint3);
    b.templateField("objToSpa", &ZombieHealthKind::objToSpawn3);
  }
  // The operation's name comes from the row, so callers by name must use that class's own: GiantHp
  // answers to Driake.
  b.operation(row.damageOp, &ZombieHealthKind::takeDamage);
}

}  // namespace horde
