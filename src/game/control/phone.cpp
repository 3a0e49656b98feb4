/*
 * Turns button calls into body velocity. The direction buttons store a signed speed that the
 * physics step applies, while Jump writes to the body at once if the foot circle finds ground.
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
  // With speed -5 and a fall of -3 the body gets {-5, -3}. Passing the current y back is what
  // keeps gravity and jumps working.
  if (Body* own = body.get()) own->setVelocity({speed, own->velocity().y});
}

// The latest call wins, and the speed stays latched until another button method changes it.
void Phone::LeftButtonDown() { speed = -horizontalspeed; }
void Phone::RightButtonDown() { speed = horizontalspeed; }
void Phone::Stop() { speed = 0; }

void Phone::Jump() {
  Body* own = body.get();
  // Setting the speed instead of adding to it makes take-off equal: a body sinking at -1 with
  // jumpForce 7 leaves at 7, not 6.
  if (own && onGround()) own->setVelocity({own->velocity().x, jumpForce});
}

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
      .operation("LeftButtonDown", &Phone::LeftButtonDown)
      .operation("RightButtonDown", &Phone::RightButtonDown)
      .operation("Stop", &Phone::Stop)
      .operation("Jump", &Phone::Jump);
}

}  // namespace horde
