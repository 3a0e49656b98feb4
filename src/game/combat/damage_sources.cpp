/*
 * Runs a family of contact behaviours from one class, with a table row deciding how each differs.
 * A row names the event it listens to, the tag and component it looks for, the effect and what
 * follows it. The collision and trigger callbacks let through only the row's own event and pass it
 * to touch, which does the work. describe offers just the fields that a row makes use of. Rows
 * with an access key also leave a mark in the prefs, which onCreate reads when such an object is
 * made again.
 */
#include "game/combat/damage_sources.h"

#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "game/combat/player_health.h"
#include "game/combat/zombie_health.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

using enum ContactSourceRow::When;
using enum ContactSourceRow::Effect;

// A new variant is a new row. Designators must follow the declaration order of ContactSourceRow,
// and whatever a row omits keeps that struct's default. For the Stay events the effect repeats
// every step, so their damage is an amount per step, not per contact.
const ContactSourceRow kRows[] = {
    {.className = "Damage",
     .summary = "hurts the Health of an object of its tag every step of a collision",
     .when = CollisionStay,
     .targetClass = "Health",
     .effect = TakeHit},
    {.className = "DamageArrow",
     .summary = "hurts the ArrowHealth of an \"Arrow\" every step of a collision",
     .when = CollisionStay,
     .fixedTag = "Arrow",
     .targetClass = "ArrowHealth",
     .effect = TakeHit},
    {.className = "DamageDesert",
     .summary = "hazard that hits the Health of its tag once, spawns, marks its access key, goes",
     .when = CollisionBegin,
     .targetClass = "Health",
     .effect = TakeHit,
     .collisionDamage = 35,
     .spawnAfter = true,
     .accessKey = true,
     .destroyAfter = true},
    {.className = "ArrowDamageDesert",
     .summary = "hazard that hits the ArrowHealth of its tag once, spawns and goes",
     .when = CollisionBegin,
     .targetClass = "ArrowHealth",
     .effect = TakeHit,
     .collisionDamage = 35,
     .spawnAfter = true,
     .destroyAfter = true},
    {.className = "DamageRadiationArrow",
     .summary = "hurts the ArrowHealth of an \"Arroq\" every step of a trigger contact",
     .when = TriggerStay,
     .fixedTag = "Arroq",
     .targetClass = "ArrowHealth",
     .effect = TakeHit},
    {.className = "RadiationDamage",
     .summary = "hurts the Health of the \"Player\" every step of a trigger contact",
     .when = TriggerStay,
     .fixedTag = "Player",
     .targetClass = "Health",
     .effect = TakeHit},
    {.className = "DamageSoyuznik",
     .summary = "ally's hit: hurts a \"Zombie\" every step of a collision; gone after 1.5 s",
     .when = CollisionStay,
     .fixedTag = "Zombie",
     .targetClass = "ZombieHealth",
     .effect = HurtZombie,
     .lifetime = 1.5f},
    {.className = "Heal",
     .summary = "adds collisionHeal to the Health of its tag when a collision begins, then goes",
     .when = CollisionBegin,
     .targetClass = "Health",
     .effect = AddHealth,
     .destroyAfter = true},
};

}  // namespace

std::span<const ContactSourceRow> ContactSource::rows() { return kRows; }

// The row supplies the starting damage, such as 35 for DamageDesert.
ContactSource::ContactSource(const ContactSourceRow& row)
    : collisionDamage(row.collisionDamage), row_(row) {}

void ContactSource::onCreate() {
  if (!row_.accessKey) return;
  // Uses the same objectName key that touch writes, so a hazard already triggered finds 1 here and
  // switches its block off.
  access = readAccess(world().prefs(), objectName);
  if (access == 1) setActive(block, false);
}

void ContactSource::onFirstFrame() {
  // Zero means no time limit; DamageSoyuznik goes after 1.5 seconds whether or not it has hit
  // anything.
  if (row_.lifetime > 0) destroySelf(row_.lifetime);
}

void ContactSource::onCollisionBegin(Collider& other) {
  if (row_.when == CollisionBegin) touch(other);
}
void ContactSource::onCollisionStay(Collider& other) {
  if (row_.when == CollisionStay) touch(other);
}
void ContactSource::onTriggerStay(Collider& other) {
  if (row_.when == TriggerStay) touch(other);
}

void ContactSource::touch(Collider& other) {
  SceneObject& target = other.object();
  // A tag fixed by the row takes precedence; collisionTag counts only when the row has none.
  if (row_.fixedTag ? target.tag() != row_.fixedTag : target.tag() != collisionTag) return;

  // The lookup is by class name and may find nothing. Each cast below then gives null and the
  // effect is skipped, but the steps after the switch still run, since they depend on the tag
  // alone.
  Component* health = target.findComponent(row_.targetClass);
  switch (row_.effect) {
    case TakeHit:
      if (auto* pool = dynamic_cast<HealthPool*>(health)) pool->takeHit(collisionDamage);
      break;
    case AddHealth:
      if (auto* pool = dynamic_cast<HealthPool*>(health)) pool->addHealth(collisionHeal);
      break;
    case HurtZombie:
      if (auto* zombie = dynamic_cast<ZombieHealthKind*>(health)) zombie->takeDamage(damage);
      break;
  }

  if (row_.spawnAfter) copyAt(objToSpawn, spawnPoint);
  if (row_.accessKey) writeAccess(world().prefs(), objectName, 1);
  // Comes last, after the spawn and the access mark that still use this object's fields.
  if (row_.destroyAfter) destroySelf();
}

void ContactSource::describe(ClassBuilder<ContactSource>& b, const ContactSourceRow& row) {
  b.summary(row.summary);
  // These conditions mirror what touch and onCreate read, so a row using a new field needs it here
  // too. Heal, for example, gets collisionHeal and collisionTag, while DamageSoyuznik gets only
  // damage because its tag is fixed.
  if (row.effect == TakeHit) b.field("collisionDamage", &ContactSource::collisionDamage);
  if (row.effect == HurtZombie) b.field("damage", &ContactSource::damage);
  if (row.effect == AddHealth) b.field("collisionHeal", &ContactSource::collisionHeal);
  if (!row.fixedTag) b.field("collisionTag", &ContactSource::collisionTag);
  if (row.spawnAfter)
    b.field("spawnPoint", &ContactSource::spawnPoint)
        .templateField("objToSpawn", &ContactSource::objToSpawn);
  if (row.accessKey)
    b.field("objectName", &ContactSource::objectName)
        .field("access", &ContactSource::access)
        .field("block", &ContactSource::block);
}

}  // namespace horde
