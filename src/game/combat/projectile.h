// The projectile family: the Shot, Bloxa, Giant, Rock, Speed and Starsh
// weapon levels, the knife Nozh and the nuke Yaderka. One implementation;
// each of the 52 classes is a row (target health class, damage, kind).
//   first frame: finds its own body; Nozh also removes itself 0.1 s of game
//     time later
//   every frame: continuous force (force, 0) on the body (not Yaderka), so the
//     push is added once per rendered frame
//   trigger begin with a "Zombie" carrying the target class: its damage
//     rule with `damage`, the row's spawns, then (unless piercing) removal
#pragma once

#include <span>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/physics.h"

namespace horde {

class AxisWalker;
template <class T>
class ClassBuilder;

enum class ProjectileKind {
  Ordinary,        // hit, then remove self
  Piercing,        // hit only; flies on through a line of zombies
  SpawnOnHit,      // hit, one spawn at the first point, remove self
  TwoSpawnsOnHit,  // hit, spawn at the first point, remove, spawn at the second
  Knife,           // as Ordinary; gone 0.1 s after its first frame anyway
  Nuke,            // no push; a zombie hit or an untagged contact, each with a spawn
};

struct ProjectileRow {
  const char* className;
  const char* target;  // registered zombie health class it damages
  float damage;
  bool damagePublic = false;  // settable on the template
  ProjectileKind kind = ProjectileKind::Ordinary;
  float force = 100;  // fresh push along +x per frame
};

class Projectile : public Behaviour {
 public:
  static constexpr float kKnifeLifetime = 0.1f;

  explicit Projectile(const ProjectileRow& row);

  float force;
  float damage;
  ObjectRef spawnPoint;  // first spawn: where, and the template
  ObjectRef objToSpawn;
  ObjectRef spawnPoint2;  // second spawn (TwoSpawnsOnHit; Nuke's untagged contact)
  ObjectRef objToSpawn2;
  ComponentRef<Body> body;
  ComponentRef<AxisWalker> isRotated;  // set on some templates; a projectile never turns

  void onFirstFrame() override;
  void onFrame() override;
  void onTriggerBegin(Collider& other) override;

  const ProjectileRow& row() const { return row_; }
  static std::span<const ProjectileRow> rows();
  static void describe(ClassBuilder<Projectile>& b, const ProjectileRow& row);

 private:
  // The damage rule of the touched object's target class; false when it has none.
  bool damageTarget(SceneObject& touched);
  const ProjectileRow& row_;
};

}  // namespace horde
