#include "game/combat/zombie_health.h"

#include <memory>

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace horde {
namespace {

using C = ContactTest;
using D = DeathOrder;

// class, start health, health public, damage operation, contact damage,
// contact test, tag/name, class damaged on the touched object, drop points, death
const ZombieHealthRow kRows[] = {
    {"ZombieHealth", 1, true, "TakeDamage", true, C::Tag, "player", "ZombieHealth", 3, D::Drops132},
    {"ZombieBloxa", 0.5f, false, "TakeDamage", true, C::Name, "human", "ZombieBloxa", 2,
     D::Drops12},
    {"ZombieGiant", 3, false, "TakeDamage", true, C::Name, "human", "ZombieGiant", 2, D::Drops12},
    {"ZombieRock", 5, false, "TakeDamage", true, C::Name, "human", "ZombieRock", 2, D::Drops12},
    // The fast zombie's contact hurts a touched giant, not another fast one.
    {"ZombieSpeed", 0.5f, false, "TakeDamage", true, C::Name, "human", "ZombieGiant", 2,
     D::Drops12},
    {"ZombieStarsh", 2, false, "TakeDamage", true, C::Name, "human", "ZombieStarsh", 2,
     D::Drop1RemoveDrop2},
    {"ZombieHealthTwo", 1, false, "TakeDamage", true, C::Tag, "Player", "ZombieHealthTwo", 0,
     D::RemoveOnly},
    {"GiantHp", 1, false, "Driake", false, C::None, nullptr, nullptr, 0, D::RemoveOnly},
    {"Speedhp", 1, false, "TakeDamage", false, C::None, nullptr, nullptr, 0, D::RemoveOnly},
    {"PlayerHealth", 1, true, "TakeDamage", false, C::None, nullptr, nullptr, 0, D::LoadFirstScene},
};

}  // namespace

ZombieHealthKind::ZombieHealthKind(const ZombieHealthRow& row)
    : health(row.startHealth), row_(row) {}

ZombieHealthKind* ZombieHealthKind::on(const SceneObject& object, const char* className) {
  return dynamic_cast<ZombieHealthKind*>(object.findComponent(className));
}

void ZombieHealthKind::TakeDamage(float amount) {
  health = health - amount;
  // Exactly 0 dies; a health that is not a number does not.
  if (health <= 0) Die();
}

void ZombieHealthKind::Die() {
  // A drop without its point or template is skipped; the death goes on.
  switch (row_.death) {
    case D::Drops132:
      copyAt(objToSpawn, spawnPoint);
      copyAt(objToSpa, spawnPoi);
      copyAt(objToSpaw, spawnPoin);
      destroySelf();
      updateZombCounter.raise(1);
      break;
    case D::Drops12:
      copyAt(objToSpawn, spawnPoint);
      copyAt(objToSpaw, spawnPoin);
      destroySelf();
      break;
    case D::Drop1RemoveDrop2:
      // Removal happens after the step, so the second point is still there.
      copyAt(objToSpawn, spawnPoint);
      destroySelf();
      copyAt(objToSpaw, spawnPoin);
      break;
    case D::RemoveOnly:
      destroySelf();
      break;
    case D::LoadFirstScene:
      world().scenes().LoadIndex(0);
      break;
  }
}

void ZombieHealthKind::onTriggerBegin(Collider& other) {
  if (row_.test == C::None) return;
  SceneObject& touched = other.object();
  const std::string& seen = row_.test == C::Tag ? touched.tag() : touched.name();
  if (seen != row_.testValue) return;
  if (ZombieHealthKind* target = on(touched, row_.contactTarget)) target->TakeDamage(damage);
}

void registerZombieHealth(ClassRegistry& r) {
  for (const ZombieHealthRow& row : kRows) {
    auto b = r.add<ZombieHealthKind>(row.className,
                                     [&row] { return std::make_unique<ZombieHealthKind>(row); });
    b.summary(row.death == D::LoadFirstScene ? "health holder whose death loads build index 0"
                                             : "zombie health: damage, death and drops");
    if (row.healthPublic)
      b.field("health", &ZombieHealthKind::health);
    else
      b.state("health", &ZombieHealthKind::health);
    if (row.hasContactDamage) b.state("damage", &ZombieHealthKind::damage);
    if (row.dropPoints >= 2) {
      b.field("spawnPoint", &ZombieHealthKind::spawnPoint);
      b.templateField("objToSpawn", &ZombieHealthKind::objToSpawn);
      b.field("spawnPoin", &ZombieHealthKind::spawnPoin);
      b.templateField("objToSpaw", &ZombieHealthKind::objToSpaw);
    }
    if (row.dropPoints >= 3) {
      b.field("spawnPoi", &ZombieHealthKind::spawnPoi);
      b.templateField("objToSpa", &ZombieHealthKind::objToSpa);
    }
    b.operation(row.damageOp, &ZombieHealthKind::TakeDamage);
  }
}

}  // namespace horde
