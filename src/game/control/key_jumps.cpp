/*
 * Both jump classes look up their body once, refresh a grounded flag every frame and pass it to
 * one shared helper that reads the key and pushes the body. They differ only in how they probe for
 * ground and in when they fetch the body.
 */
#include "game/control/key_jumps.h"

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {
namespace {

void jumpOnSpace(World& world, const ComponentRef<Body>& rb, bool grounded, float force) {
  // A press in the air is dropped, not remembered for the landing.
  if (!grounded || !world.input().keyDown("Space")) return;
  if (Body* body = rb.get()) body->addImpulse({0, force});
}

}  // namespace

void FootCircleJump::onFirstFrame() { body = ComponentRef<Body>(find<Body>()); }

void FootCircleJump::onFrame() {
  SceneObject* foot = groundCheck.get();
  // Without a foot object the flag becomes false, which also blocks the jump.
  isGrounded = foot && world().physics().overlapCircle(foot->position().xy(), radiusGroundCheck,
                                                       whatIsGround);
  jumpOnSpace(world(), body, isGrounded, jumpForce);
}

void GroundRayJump::onCreate() {
  body = ComponentRef<Body>(find<Body>());
  // The mask has to be ready before the first onFrame, which casts its ray with it.
  groundMask_ = world().layers().mask({"Ground"});
}

void GroundRayJump::onFrame() {
  Body* own = body.get();
  // The ray starts at the body's position, not at its lower edge, so rayDistance must cover that
  // gap too: at 0.6, ground 0.7 below the position does not count.
  isGround = own && world().physics().raycast(own->position(), {0, -1}, rayDistance, groundMask_);
  jumpOnSpace(world(), body, isGround, jumpForce);
}

void FootCircleJump::describe(ClassBuilder<FootCircleJump>& b) {
  b.summary("Space jumps with an impulse while a circle at the foot point finds ground")
      .field("jumpForce", &FootCircleJump::jumpForce)
      .field("groundCheck", &FootCircleJump::groundCheck)
      .field("whatIsGround", &FootCircleJump::whatIsGround)
      .field("radiusGroundCheck", &FootCircleJump::radiusGroundCheck)
      .state("isGrounded", &FootCircleJump::isGrounded)
      .state("rb", &FootCircleJump::body);
}

void GroundRayJump::describe(ClassBuilder<GroundRayJump>& b) {
  b.summary("Space jumps with an impulse while a short ray down hits the \"Ground\" layer")
      .state("rb", &GroundRayJump::body)
      .field("jumpForce", &GroundRayJump::jumpForce)
      .state("isGround", &GroundRayJump::isGround)
      .field("rayDistance", &GroundRayJump::rayDistance);
}

}  // namespace horde
