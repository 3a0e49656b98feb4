#include "game/combat/damage_sources.h"

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "game/combat/player_health.h"
#include "game/combat/zombie_health.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

using When = ContactSourceRow::When;
using Effect = ContactSourceRow::Effect;

// clang-format off
const ContactSourceRow kRows[] = {
  // class, summary,
  //   when,               fixed tag, target class,  effect, fresh collisionDamage,
  //                                                          spawn, access key, destroy, lifetime
  {"Damage", "hurts the Health of an object of its tag every step of a collision",
     When::CollisionStay,  nullptr,   "Health",      Effect::TakeHit,     1, false, false, false, 0},
  {"DamageArrow", "hurts the ArrowHealth of an \"Arrow\" every step of a collision",
     When::CollisionStay,  "Arrow",   "ArrowHealth", Effect::TakeHit,     1, false, false, false, 0},
  {"DamageDesert", "hazard that hits the Health of its tag once, spawns, marks its access key, goes",
     When::CollisionBegin, nullptr,   "Health",      Effect::TakeHit,    35, true,  true,  true,  0},
  {"ArrowDamageDesert", "hazard that hits the ArrowHealth of its tag once, spawns and goes",
     When::CollisionBegin, nullptr,   "ArrowHealth", Effect::TakeHit,    35, true,  false, true,  0},
  {"DamageRadiationArrow", "hurts the ArrowHealth of an \"Arroq\" every step of a trigger contact",
     When::TriggerStay,    "Arroq",   "ArrowHealth", Effect::TakeHit,     1, false, false, false, 0},
  {"RadiationDamage", "hurts the Health of the \"Player\" every step of a trigger contact",
     When::TriggerStay,    "Player",  "Health",      Effect::TakeHit,     1, false, false, false, 0},
  {"DamageSoyuznik", "ally's hit: hurts a \"Zombie\" every step of a collision; gone after 1.5 s",
     When::CollisionStay,  "Zombie",  "ZombieHealth", Effect::HurtZombie, 1, false, false, false, 1.5f},
  {"Heal", "adds collisionHeal to the Health of its tag when a collision begins, then goes",
     When::CollisionBegin, nullptr,   "Health",      Effect::AddHealth,   1, false, false, true,  0},
};
// clang-format on

}  // namespace

ContactSource::ContactSource(const ContactSourceRow& row)
    : collisionDamage(row.collisionDamage), row_(row) {}

void ContactSource::onCreate() {
  if (!row_.accessKey) return;
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(block, false);
}

void ContactSource::onFirstFrame() {
  if (row_.lifetime > 0) destroySelf(row_.lifetime);
}

void ContactSource::onCollisionBegin(Collider& other) {
  if (row_.when == When::CollisionBegin) touch(other);
}
void ContactSource::onCollisionStay(Collider& other) {
  if (row_.when == When::CollisionStay) touch(other);
}
void ContactSource::onTriggerStay(Collider& other) {
  if (row_.when == When::TriggerStay) touch(other);
}

void ContactSource::touch(Collider& other) {
  SceneObject& target = other.object();
  if (row_.fixedTag ? target.tag() != row_.fixedTag : target.tag() != collisionTag) return;

  Component* health = target.findComponent(row_.targetClass);
  switch (row_.effect) {
    case Effect::TakeHit:
      if (auto* pool = dynamic_cast<HealthPool*>(health)) pool->TakeHit(collisionDamage);
      break;
    case Effect::AddHealth:
      if (auto* pool = dynamic_cast<HealthPool*>(health)) pool->addHealth(collisionHeal);
      break;
    case Effect::HurtZombie:
      if (auto* zombie = dynamic_cast<ZombieHealthKind*>(health)) zombie->TakeDamage(damage);
      break;
  }

  if (row_.spawnAfter) copyAt(objToSpawn, spawnPoint);
  if (row_.accessKey) writeAccess(world().prefs(), objectName, 1);
  if (row_.destroyAfter) destroySelf();
}

void registerDamageSources(ClassRegistry& r) {
  for (const ContactSourceRow& row : kRows) {
    auto b = r.add<ContactSource>(row.className,
                                  [&row] { return std::make_unique<ContactSource>(row); });
    b.summary(row.summary);
    if (row.effect == Effect::TakeHit) b.field("collisionDamage", &ContactSource::collisionDamage);
    if (row.effect == Effect::HurtZombie) b.field("damage", &ContactSource::damage);
    if (row.effect == Effect::AddHealth) b.field("collisionHeal", &ContactSource::collisionHeal);
    if (!row.fixedTag) b.field("collisionTag", &ContactSource::collisionTag);
    if (row.spawnAfter)
      b.field("spawnPoint", &ContactSource::spawnPoint)
          .templateField("objToSpawn", &ContactSource::objToSpawn);
    if (row.accessKey)
      b.field("objectName", &ContactSource::objectName)
          .field("access", &ContactSource::access)
          .field("block", &ContactSource::block);
  }
}

}  // namespace horde
