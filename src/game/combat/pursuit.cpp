#include "game/combat/pursuit.h"

#include <cmath>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

void ZombieController::onFirstFrame() { physic = ComponentRef<Body>(find<Body>()); }

void ZombieController::onFrame() {
  SceneObject* target = player.get();
  if (!target || !physic.get()) return;
  Vec3 own = object().position();
  Vec3 other = target->position();
  float dx = other.x - own.x;
  float dy = other.y - own.y;
  float distance = std::sqrt(dx * dx + dy * dy);
  if (distance < agroDistance) StartHunting(own.x, other.x);
}

void ZombieController::StartHunting(float zombieX, float playerX) {
  Body* body = physic.get();
  if (!body) return;
  if (playerX < zombieX)
    body->setVelocity({-speed, 0});
  else if (playerX > zombieX)
    body->setVelocity({speed, 0});
}

void MoveSystem::onFirstFrame() { Target = ObjectRef(world().findByTag(kTargetTag)); }

void MoveSystem::onFrame() {
  SceneObject* target = Target.get();
  SceneObject* moved = Obj.get();
  if (!target || !moved) return;
  moved->setPosition(
      stepToward(object().position(), target->position(), speed * world().deltaTime()));
}

Vec3 MoveSystem::stepToward(Vec3 from, Vec3 to, float step) {
  Vec3 d = to - from;
  float q = d.x * d.x + d.y * d.y + d.z * d.z;
  if (q == 0 || (step >= 0 && q <= step * step)) return to;
  return from + d * (step / std::sqrt(q));
}

void emoji::onFirstFrame() { rb = ComponentRef<Body>(find<Body>()); }

void emoji::onFrame() { walk(); }

void emoji::walk() {
  moveVector.x = world().input().axis(kAxis);
  if (Body* body = rb.get()) body->setVelocity({moveVector.x * speed, body->velocity().y});
}

void registerPursuit(ClassRegistry& r) {
  r.add<ZombieController>("ZombieController")
      .summary("runs the zombie along x toward the player within agroDistance")
      .state("physic", &ZombieController::physic)
      .field("player", &ZombieController::player)
      .field("speed", &ZombieController::speed)
      .field("agroDistance", &ZombieController::agroDistance);
  r.add<MoveSystem>("MoveSystem")
      .summary("places Obj one step from its own object toward the Player")
      .field("speed", &MoveSystem::speed)
      .state("Target", &MoveSystem::Target)
      .field("Obj", &MoveSystem::Obj);
  r.add<emoji>("emoji")
      .summary("walker driven by the axis \"Horizontal\"")
      .field("rb", &emoji::rb)
      .field("moveVector", &emoji::moveVector)
      .field("speed", &emoji::speed);
}

}  // namespace horde
