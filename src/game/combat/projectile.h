// The projectile family: the Shot, Bloxa, Giant, Rock, Speed and Starsh
// weapon levels, the knife Nozh and the nuke Yaderka. One implementation;
// each of the 52 classes is a row (target health class, damage, kind).
//   first frame: phys = own body; Nozh also removes itself 0.1 s of game
//     time later
//   every frame: continuous force (force, 0) on phys (not Yaderka), so the
//     push is added once per rendered frame
//   trigger begin with a "Zombie" carrying the target class: its damage
//     rule with `damage`, the row's spawns, then (unless piercing) removal
#pragma once

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/physics.h"

namespace horde {

class ClassRegistry;
class emoji;

enum class ProjectileKind {
  Ordinary,  // hit, then remove self
  Piercing,  // hit only; flies on through a line of zombies
  SevenOne,  // hit, one spawn at spawnPoint, remove self
  SevenTwo,  // hit, spawn at spawnPoint, remove, spawn at spawnPoin
  Knife,     // as Ordinary; gone 0.1 s after its first frame anyway
  Nuke,      // no push; a zombie hit or an untagged contact, each with a spawn
};

struct ProjectileRow {
  const char* className;
  const char* target;  // registered zombie health class it damages
  float damage;
  bool damagePublic;  // settable on the template
  ProjectileKind kind;
};

class Projectile : public Behaviour {
 public:
  static constexpr float kKnifeLifetime = 0.1f;

  explicit Projectile(const ProjectileRow& row);

  float force = 100;
  float damage;
  ObjectRef spawnPoint;
  ObjectRef objToSpawn;
  ObjectRef spawnPoin;
  ObjectRef objToSpaw;
  ComponentRef<Body> phys;
  ComponentRef<emoji> isRotated;  // kept for the level designer; never read

  void onFirstFrame() override;
  void onFrame() override;
  void onTriggerBegin(Collider& other) override;

  const ProjectileRow& row() const { return row_; }

 private:
  // The damage rule of the touched object's target class; false when it has none.
  bool damageTarget(SceneObject& touched);
  const ProjectileRow& row_;
};

void registerProjectiles(ClassRegistry& r);

}  // namespace horde
