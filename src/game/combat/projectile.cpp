/*
 * Projectiles that differ only by table row. Frame updates push the body along x, and a trigger
 * contact looks up the row's target health class on the touched object and applies the damage
 * there. The row's kind then decides what is spawned and whether the projectile is removed. The
 * body reference is filled on the first frame, and no push happens without it. Spawning after a
 * removal request works because removal is deferred.
 */
#include "game/combat/projectile.h"

#include <memory>

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/combat/pursuit.h"
#include "game/combat/zombie_health.h"

namespace horde {
namespace {

using enum ProjectileKind;
constexpr const char* kZombieTag = "Zombie";

// In the weapon families damage climbs by 0.01 per level, from 0.06 to 0.13 at the Eight rows; the
// piercing rows use 0.1 instead. A ZombieGiant starts at 3, so the 0.06 row needs about 50 hits.
// Rows that give no force take the header's 100.
const ProjectileRow kRows[] = {
    {.className = "Shot", .target = "ZombieHealth", .damage = 0.06f, .damagePublic = true},
    {.className = "shotTwo", .target = "ZombieHealth", .damage = 0.07f},
    {.className = "ShotThree", .target = "ZombieHealth", .damage = 0.08f},
    {.className = "ShotFour", .target = "ZombieHealth", .damage = 0.09f},
    {.className = "ShotFive", .target = "ZombieHealth", .damage = 0.1f},
    {.className = "ShotSix", .target = "ZombieHealth", .damage = 0.11f},
    {.className = "ShotSeven",
     .target = "ZombieHealth",
     .damage = 0.12f,
     .damagePublic = true,
     .kind = TwoSpawnsOnHit},
    {.className = "ShotEight", .target = "ZombieHealth", .damage = 0.13f},
    {.className = "ShotTen",
     .target = "ZombieHealth",
     .damage = 0.1f,
     .damagePublic = true,
     .kind = Piercing},

    {.className = "Bloxa", .target = "ZombieBloxa", .damage = 0.06f},
    {.className = "BloxaTwo", .target = "ZombieBloxa", .damage = 0.07f},
    {.className = "BloxaThree", .target = "ZombieBloxa", .damage = 0.08f},
    {.className = "BloxaFour", .target = "ZombieBloxa", .damage = 0.09f},
    {.className = "BloxaFive", .target = "ZombieBloxa", .damage = 0.1f},
    {.className = "BloxaSix", .target = "ZombieBloxa", .damage = 0.11f},
    {.className = "BloxaSeven", .target = "ZombieBloxa", .damage = 0.12f, .kind = SpawnOnHit},
    {.className = "BloxaEight", .target = "ZombieBloxa", .damage = 0.13f},

    {.className = "Giant", .target = "ZombieGiant", .damage = 0.06f},
    {.className = "GiantTwo", .target = "ZombieGiant", .damage = 0.07f},
    {.className = "GiantThree", .target = "ZombieGiant", .damage = 0.08f},
    {.className = "GiantFour", .target = "ZombieGiant", .damage = 0.09f},
    {.className = "GiantFive", .target = "ZombieGiant", .damage = 0.1f},
    {.className = "GiantSix", .target = "ZombieGiant", .damage = 0.11f},
    {.className = "GiantSeven", .target = "ZombieGiant", .damage = 0.12f, .kind = SpawnOnHit},
    {.className = "GiantEight", .target = "ZombieGiant", .damage = 0.13f},

    {.className = "Rock", .target = "ZombieRock", .damage = 0.06f},
    {.className = "RockTwo", .target = "ZombieRock", .damage = 0.07f},
    {.className = "RockThree", .target = "ZombieRock", .damage = 0.08f},
    {.className = "RockFour", .target = "ZombieRock", .damage = 0.09f},
    {.className = "RockFive", .target = "ZombieRock", .damage = 0.1f},
    {.className = "RockSix", .target = "ZombieRock", .damage = 0.11f},
    {.className = "RockSeven", .target = "ZombieRock", .damage = 0.12f, .kind = SpawnOnHit},
    {.className = "RockEight", .target = "ZombieRock", .damage = 0.13f},

    {.className = "Speed", .target = "ZombieSpeed", .damage = 0.06f},
    {.className = "SpeedTwo", .target = "ZombieSpeed", .damage = 0.07f},
    {.className = "SpeedThree", .target = "ZombieSpeed", .damage = 0.08f},
    {.className = "SpeedFour", .target = "ZombieSpeed", .damage = 0.09f},
    {.className = "SpeedFive", .target = "ZombieSpeed", .damage = 0.1f},
    {.className = "SpeedSix", .target = "ZombieSpeed", .damage = 0.11f},
    {.className = "SpeedSeven", .target = "ZombieSpeed", .damage = 0.12f, .kind = SpawnOnHit},
    {.className = "SpeedEight", .target = "ZombieSpeed", .damage = 0.13f},

    {.className = "Starsh", .target = "ZombieStarsh", .damage = 0.06f},
    {.className = "StarshTwo", .target = "ZombieStarsh", .damage = 0.07f},
    {.className = "StarshThree", .target = "ZombieStarsh", .damage = 0.08f},
    {.className = "StarshFour", .target = "ZombieStarsh", .damage = 0.09f},
    {.className = "StarshFive", .target = "ZombieStarsh", .damage = 0.1f},
    {.className = "StarshSix", .target = "ZombieStarsh", .damage = 0.11f},
    {.className = "StarshSeven", .target = "ZombieStarsh", .damage = 0.12f, .kind = SpawnOnHit},
    {.className = "StarshEight", .target = "ZombieStarsh", .damage = 0.13f},
    {.className = "StarshNine", .target = "ZombieStarsh", .damage = 0.1f, .kind = Piercing},

    {.className = "Nozh",
     .target = "ZombieHealth",
     .damage = 0.06f,
     .damagePublic = true,
     .kind = Knife,
     .force = 0.0025f},
    {.className = "Yaderka",
     .target = "ZombieHealth",
     .damage = 0.12f,
     .damagePublic = true,
     .kind = Nuke,
     .force = 0},
};

}  // namespace

std::span<const ProjectileRow> Projectile::rows() { return kRows; }

Projectile::Projectile(const ProjectileRow& row)
    : force(row.force), damage(row.damage), row_(row) {}

void Projectile::onFirstFrame() {
  body = ComponentRef<Body>(find<Body>());
  // This only sets the latest end: a hit before the time is up removes the knife through
  // onTriggerBegin, like an ordinary shot.
  if (row_.kind == Knife) destroySelf(kKnifeLifetime);
}

void Projectile::onFrame() {
  if (row_.kind == Nuke) return;
  if (Body* own = body.get()) own->addForce({force, 0});
}

bool Projectile::damageTarget(SceneObject& touched) {
  // The lookup goes by registered class name, so a Bloxa shot touching an object that carries only
  // ZombieGiant finds nothing and does no damage.
  ZombieHealthKind* health = ZombieHealthKind::on(touched, row_.target);
  if (!health) return false;  // another kind of zombie: pass through it
  // A killing hit runs the target's death inside this call, so the zombie's drops are copied
  // before the projectile's own spawns.
  health->takeDamage(damage);
  return true;
}

void Projectile::onTriggerBegin(Collider& other) {
  SceneObject& touched = other.object();
  const std::string& tag = touched.tag();
  if (row_.kind == Nuke) {
    // Two independent tests on the same contact.
    if (tag == kZombieTag && damageTarget(touched)) {
      copyAt(objToSpawn, spawnPoint);
      destroySelf();
    }
    // This contact needs no health component and deals no damage; it only spawns the second
    // template and removes the nuke. Contacts with neither tag leave the nuke in place.
    if (tag == SceneObject::kUntagged) {
      copyAt(objToSpawn2, spawnPoint2);
      destroySelf();
    }
    // Leaving here keeps the nuke out of the general path below, which would damage the same
    // zombie a second time: 0.24 instead of 0.12.
    return;
  }
  // The damage is dealt inside this condition. The tag is tested first, so an object with another
  // tag is never damaged, and a zombie without the target class does not use up the projectile.
  if (tag != kZombieTag || !damageTarget(touched)) return;
  switch (row_.kind) {
    case Piercing:
      // Returns past the shared destroySelf at the end, so the projectile stays and can damage the
      // next zombie it enters.
      return;
    case SpawnOnHit:
      copyAt(objToSpawn, spawnPoint);
      break;
    case TwoSpawnsOnHit:
      copyAt(objToSpawn, spawnPoint);
      // The removal request sits between the two copies, so the second spawn relies on spawnPoint2
      // outliving the request. The shared destroySelf below then repeats the request.
      destroySelf();
      copyAt(objToSpawn2, spawnPoint2);
      break;
    // Ordinary and Knife land here: no spawn, just the removal below.
    default:
      break;
  }
  destroySelf();
}

void Projectile::describe(ClassBuilder<Projectile>& b, const ProjectileRow& row) {
  b.summary(std::string("projectile pushed along +x that damages ") + row.target);
  // The nuke is never pushed, so its force is not offered as a field.
  if (row.kind != Nuke) b.field("force", &Projectile::force);
  if (row.damagePublic)
    b.field("damage", &Projectile::damage);
  else
    b.state("damage", &Projectile::damage);
  // These conditions must match the kinds that read the spawn references in onTriggerBegin; a new
  // spawning kind has to be added in both places.
  if (row.kind == SpawnOnHit || row.kind == TwoSpawnsOnHit || row.kind == Nuke) {
    b.field("spawnPoint", &Projectile::spawnPoint);
    b.templateField("objToSpawn", &Projectile::objToSpawn);
  }
  if (row.kind == TwoSpawnsOnHit || row.kind == Nuke) {
    // The registered names differ from the members: spawnPoin is spawnPoint2 and objToSpaw is
    // objToSpawn2.
    b.field("spawnPoin", &Projectile::spawnPoint2);
    b.templateField("objToSpaw", &Projectile::objToSpawn2);
  }
  b.state("phys", &Projectile::body);
  b.field("isRotated", &Projectile::isRotated);
}

}  // namespace horde
