#include "game/control/key_jumps.h"

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {
namespace {

void jumpOnSpace(World& world, const ComponentRef<Body>& rb, bool grounded, float force) {
  if (!grounded || !world.input().keyDown("Space")) return;
  if (Body* body = rb.get()) body->addImpulse({0, force});
}

}  // namespace

void jump::onFirstFrame() { rb = ComponentRef<Body>(find<Body>()); }

void jump::onFrame() {
  SceneObject* foot = groundCheck.get();
  isGrounded = foot && world().physics().overlapCircle(foot->position().xy(), radiusGroundCheck,
                                                       whatIsGround);
  jumpOnSpace(world(), rb, isGrounded, jumpForce);
}

void Ground::onCreate() {
  rb = ComponentRef<Body>(find<Body>());
  groundMask_ = world().layers().mask({"Ground"});
}

void Ground::onFrame() {
  Body* body = rb.get();
  isGround = body && world().physics().raycast(body->position(), {0, -1}, rayDistance, groundMask_);
  jumpOnSpace(world(), rb, isGround, jumpForce);
}

void registerKeyJumps(ClassRegistry& r) {
  r.add<jump>("jump")
      .summary("Space jumps with an impulse while a circle at the foot point finds ground")
      .field("jumpForce", &jump::jumpForce)
      .field("groundCheck", &jump::groundCheck)
      .field("whatIsGround", &jump::whatIsGround)
      .field("radiusGroundCheck", &jump::radiusGroundCheck)
      .state("isGrounded", &jump::isGrounded)
      .state("rb", &jump::rb);
  r.add<Ground>("Ground")
      .summary("Space jumps with an impulse while a short ray down hits the \"Ground\" layer")
      .state("rb", &Ground::rb)
      .field("jumpForce", &Ground::jumpForce)
      .state("isGround", &Ground::isGround)
      .field("rayDistance", &Ground::rayDistance);
}

}  // namespace horde
