/*
 * Movers that steer by position or by input. Two of them write a velocity to a body found on the
 * first frame, while MoveSystem sets a position directly and needs no body. A missing reference
 * makes the frame update do nothing.
 */
#include "game/combat/pursuit.h"

#include <cmath>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

void ZombieController::onFirstFrame() { body = ComponentRef<Body>(find<Body>()); }

void ZombieController::onFrame() {
  SceneObject* target = player.get();
  if (!target || !body.get()) return;
  Vec3 own = object().position();
  Vec3 other = target->position();
  float dx = other.x - own.x;
  float dy = other.y - own.y;
  float distance = std::sqrt(dx * dx + dy * dy);
  // The test is strict: an offset of (3, 4) is distance 5 and does not trigger at agroDistance 5.
  // Outside the range the velocity is left as it was, not set to zero.
  if (distance < agroDistance) startHunting(own.x, other.x);
}

void ZombieController::startHunting(float zombieX, float playerX) {
  Body* own = body.get();
  if (!own) return;
  // Setting the velocity also zeroes its y part, so vertical motion is overwritten on each hunting
  // frame.
  if (playerX < zombieX)
    own->setVelocity({-speed, 0});
  else if (playerX > zombieX)
    own->setVelocity({speed, 0});
}

// The search runs once; if it finds nothing, onFrame stays idle because it never searches again.
void MoveSystem::onFirstFrame() { target = ObjectRef(world().findByTag(kTargetTag)); }

void MoveSystem::onFrame() {
  SceneObject* to = target.get();
  SceneObject* placed = moved.get();
  if (!to || !placed) return;
  placed->setPosition(stepToward(object().position(), to->position(), speed * world().deltaTime()));
}

Vec3 MoveSystem::stepToward(Vec3 from, Vec3 to, float step) {
  Vec3 d = to - from;
  float q = d.x * d.x + d.y * d.y + d.z * d.z;
  // Comparing squares avoids a root, and the zero test prevents a division by zero below. From the
  // origin to (3, 4, 0), q is 25: step 5 returns the target, step 1 gives (0.6, 0.8, 0).
  if (q == 0 || (step >= 0 && q <= step * step)) return to;
  return from + d * (step / std::sqrt(q));
}

void AxisWalker::onFirstFrame() { body = ComponentRef<Body>(find<Body>()); }

void AxisWalker::onFrame() { walk(); }

void AxisWalker::walk() {
  moveVector.x = world().input().axis(kAxis);
  // Only x is driven; the current y velocity is written back so that falling or jumping continues.
  if (Body* own = body.get()) own->setVelocity({moveVector.x * speed, own->velocity().y});
}

void ZombieController::describe(ClassBuilder<ZombieController>& b) {
  b.summary("runs the zombie along x toward the player within agroDistance")
      .state("physic", &ZombieController::body)
      .field("player", &ZombieController::player)
      .field("speed", &ZombieController::speed)
      .field("agroDistance", &ZombieController::agroDistance);
}

void MoveSystem::describe(ClassBuilder<MoveSystem>& b) {
  b.summary("places Obj one step from its own object toward the Player")
      .field("speed", &MoveSystem::speed)
      .state("Target", &MoveSystem::target)
      .field("Obj", &MoveSystem::moved);
}

void AxisWalker::describe(ClassBuilder<AxisWalker>& b) {
  b.summary("walker driven by the axis \"Horizontal\"")
      .field("rb", &AxisWalker::body)
      .field("moveVector", &AxisWalker::moveVector)
      .field("speed", &AxisWalker::speed);
}

}  // namespace horde
