/*
 * Turns touch-button operations into motion of one body. The direction buttons leave a stored
 * speed for the physics step to apply, while a jump changes the velocity at once if the ground
 * test passes. Without a body, steps and jumps do nothing.
 */
#include "game/control/phone.h"

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

void Phone::onFirstFrame() {
  body = ComponentRef<Body>(find<Body>());
  // A movement button and the jump or fire buttons can be held together.
  world().input().setMultiTouch(true);
}

void Phone::onPhysicsStep() {
  if (Body* own = body.get()) own->setVelocity({speed, own->velocity().y});
}

// The last call wins: with horizontalspeed 5, left then right goes from -5 to 5, and one stop()
// clears either.
void Phone::leftButtonDown() { speed = -horizontalspeed; }
void Phone::rightButtonDown() { speed = horizontalspeed; }
void Phone::stop() { speed = 0; }

void Phone::jump() {
  Body* own = body.get();
  if (own && onGround()) own->setVelocity({own->velocity().x, jumpForce});
}

// A missing foot point counts as off the ground, so it blocks jumps.
bool Phone::onGround() {
  SceneObject* foot = groundCheck.get();
  return foot && world().physics().overlapCircle(foot->position().xy(), kGroundRadius, layerGround);
}

void Phone::describe(ClassBuilder<Phone>& b) {
  b.summary("touch-button running and jumping")
      .state("rb", &Phone::body)
      .field("jumpForce", &Phone::jumpForce)
      .field("speed", &Phone::speed)
      .field("groundCheck", &Phone::groundCheck)
      .field("layerGround", &Phone::layerGround)
      .field("horizontalspeed", &Phone::horizontalspeed)
      .operation("LeftButtonDown", &Phone::leftButtonDown)
      .operation("RightButtonDown", &Phone::rightButtonDown)
      .operation("Stop", &Phone::stop)
      .operation("Jump", &Phone::jump);
}

}  // namespace horde
