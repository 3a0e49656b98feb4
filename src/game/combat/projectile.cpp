#include "game/combat/projectile.h"

#include <memory>

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/combat/pursuit.h"
#include "game/combat/zombie_health.h"

namespace horde {
namespace {

using K = ProjectileKind;
constexpr const char* kZombieTag = "Zombie";

// class, target health class, damage, damage public, kind
const ProjectileRow kRows[] = {
    {"Shot", "ZombieHealth", 0.06f, true, K::Ordinary},
    {"shotTwo", "ZombieHealth", 0.07f, false, K::Ordinary},
    {"ShotThree", "ZombieHealth", 0.08f, false, K::Ordinary},
    {"ShotFour", "ZombieHealth", 0.09f, false, K::Ordinary},
    {"ShotFive", "ZombieHealth", 0.1f, false, K::Ordinary},
    {"ShotSix", "ZombieHealth", 0.11f, false, K::Ordinary},
    {"ShotSeven", "ZombieHealth", 0.12f, true, K::SevenTwo},
    {"ShotEight", "ZombieHealth", 0.13f, false, K::Ordinary},
    {"ShotTen", "ZombieHealth", 0.1f, true, K::Piercing},

    {"Bloxa", "ZombieBloxa", 0.06f, false, K::Ordinary},
    {"BloxaTwo", "ZombieBloxa", 0.07f, false, K::Ordinary},
    {"BloxaThree", "ZombieBloxa", 0.08f, false, K::Ordinary},
    {"BloxaFour", "ZombieBloxa", 0.09f, false, K::Ordinary},
    {"BloxaFive", "ZombieBloxa", 0.1f, false, K::Ordinary},
    {"BloxaSix", "ZombieBloxa", 0.11f, false, K::Ordinary},
    {"BloxaSeven", "ZombieBloxa", 0.12f, false, K::SevenOne},
    {"BloxaEight", "ZombieBloxa", 0.13f, false, K::Ordinary},

    {"Giant", "ZombieGiant", 0.06f, false, K::Ordinary},
    {"GiantTwo", "ZombieGiant", 0.07f, false, K::Ordinary},
    {"GiantThree", "ZombieGiant", 0.08f, false, K::Ordinary},
    {"GiantFour", "ZombieGiant", 0.09f, false, K::Ordinary},
    {"GiantFive", "ZombieGiant", 0.1f, false, K::Ordinary},
    {"GiantSix", "ZombieGiant", 0.11f, false, K::Ordinary},
    {"GiantSeven", "ZombieGiant", 0.12f, false, K::SevenOne},
    {"GiantEight", "ZombieGiant", 0.13f, false, K::Ordinary},

    {"Rock", "ZombieRock", 0.06f, false, K::Ordinary},
    {"RockTwo", "ZombieRock", 0.07f, false, K::Ordinary},
    {"RockThree", "ZombieRock", 0.08f, false, K::Ordinary},
    {"RockFour", "ZombieRock", 0.09f, false, K::Ordinary},
    {"RockFive", "ZombieRock", 0.1f, false, K::Ordinary},
    {"RockSix", "ZombieRock", 0.11f, false, K::Ordinary},
    {"RockSeven", "ZombieRock", 0.12f, false, K::SevenOne},
    {"RockEight", "ZombieRock", 0.13f, false, K::Ordinary},

    {"Speed", "ZombieSpeed", 0.06f, false, K::Ordinary},
    {"SpeedTwo", "ZombieSpeed", 0.07f, false, K::Ordinary},
    {"SpeedThree", "ZombieSpeed", 0.08f, false, K::Ordinary},
    {"SpeedFour", "ZombieSpeed", 0.09f, false, K::Ordinary},
    {"SpeedFive", "ZombieSpeed", 0.1f, false, K::Ordinary},
    {"SpeedSix", "ZombieSpeed", 0.11f, false, K::Ordinary},
    {"SpeedSeven", "ZombieSpeed", 0.12f, false, K::SevenOne},
    {"SpeedEight", "ZombieSpeed", 0.13f, false, K::Ordinary},

    {"Starsh", "ZombieStarsh", 0.06f, false, K::Ordinary},
    {"StarshTwo", "ZombieStarsh", 0.07f, false, K::Ordinary},
    {"StarshThree", "ZombieStarsh", 0.08f, false, K::Ordinary},
    {"StarshFour", "ZombieStarsh", 0.09f, false, K::Ordinary},
    {"StarshFive", "ZombieStarsh", 0.1f, false, K::Ordinary},
    {"StarshSix", "ZombieStarsh", 0.11f, false, K::Ordinary},
    {"StarshSeven", "ZombieStarsh", 0.12f, false, K::SevenOne},
    {"StarshEight", "ZombieStarsh", 0.13f, false, K::Ordinary},
    {"StarshNine", "ZombieStarsh", 0.1f, false, K::Piercing},

    {"Nozh", "ZombieHealth", 0.06f, true, K::Knife},
    {"Yaderka", "ZombieHealth", 0.12f, true, K::Nuke},
};

}  // namespace

Projectile::Projectile(const ProjectileRow& row)
    : force(row.kind == K::Knife  ? 0.0025f
            : row.kind == K::Nuke ? 0.0f
                                  : 100.0f),
      damage(row.damage),
      row_(row) {}

void Projectile::onFirstFrame() {
  phys = ComponentRef<Body>(find<Body>());
  if (row_.kind == K::Knife) destroySelf(kKnifeLifetime);
}

void Projectile::onFrame() {
  if (row_.kind == K::Nuke) return;
  if (Body* body = phys.get()) body->addForce({force, 0});
}

bool Projectile::damageTarget(SceneObject& touched) {
  ZombieHealthKind* health = ZombieHealthKind::on(touched, row_.target);
  if (!health) return false;  // another kind of zombie: pass through it
  health->TakeDamage(damage);
  return true;
}

void Projectile::onTriggerBegin(Collider& other) {
  SceneObject& touched = other.object();
  const std::string& tag = touched.tag();
  if (row_.kind == K::Nuke) {
    // Two independent tests on the same contact.
    if (tag == kZombieTag && damageTarget(touched)) {
      copyAt(objToSpawn, spawnPoint);
      destroySelf();
    }
    if (tag == SceneObject::kUntagged) {
      copyAt(objToSpaw, spawnPoin);
      destroySelf();
    }
    return;
  }
  if (tag != kZombieTag || !damageTarget(touched)) return;
  switch (row_.kind) {
    case K::Piercing:
      return;
    case K::SevenOne:
      copyAt(objToSpawn, spawnPoint);
      break;
    case K::SevenTwo:
      copyAt(objToSpawn, spawnPoint);
      destroySelf();
      copyAt(objToSpaw, spawnPoin);
      break;
    default:
      break;
  }
  destroySelf();
}

void registerProjectiles(ClassRegistry& r) {
  for (const ProjectileRow& row : kRows) {
    auto b = r.add<Projectile>(row.className, [&row] { return std::make_unique<Projectile>(row); });
    b.summary(std::string("projectile pushed along +x that damages ") + row.target);
    if (row.kind != K::Nuke) b.field("force", &Projectile::force);
    if (row.damagePublic)
      b.field("damage", &Projectile::damage);
    else
      b.state("damage", &Projectile::damage);
    if (row.kind == K::SevenOne || row.kind == K::SevenTwo || row.kind == K::Nuke) {
      b.field("spawnPoint", &Projectile::spawnPoint);
      b.templateField("objToSpawn", &Projectile::objToSpawn);
    }
    if (row.kind == K::SevenTwo || row.kind == K::Nuke) {
      b.field("spawnPoin", &Projectile::spawnPoin);
      b.templateField("objToSpaw", &Projectile::objToSpaw);
    }
    b.state("phys", &Projectile::phys);
    b.field("isRotated", &Projectile::isRotated);
  }
}

}  // namespace horde
