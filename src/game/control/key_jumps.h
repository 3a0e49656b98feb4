// Space-key jumps: `jump` (FootCircleJump) tests a circle at a foot point,
// `Ground` (GroundRayJump) a short ray straight down from the body against
// the layer named "Ground". Each frame the test runs first, so a press
// lands only on ground; a Space press of this frame (once per press) then
// adds an upward impulse of jumpForce.
#pragma once

#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/physics.h"

namespace horde {

template <class T>
class ClassBuilder;

class FootCircleJump : public Behaviour {
 public:
  float jumpForce = 13;
  ObjectRef groundCheck;
  LayerMask whatIsGround;
  float radiusGroundCheck = 0;
  bool isGrounded = false;
  ComponentRef<Body> body;

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(ClassBuilder<FootCircleJump>& b);
};

class GroundRayJump : public Behaviour {
 public:
  ComponentRef<Body> body;
  float jumpForce = 5;
  bool isGround = false;
  float rayDistance = 0.6f;

  void onCreate() override;
  void onFrame() override;
  static void describe(ClassBuilder<GroundRayJump>& b);

 private:
  LayerMask groundMask_;  // the "Ground" layer, looked up once
};

}  // namespace horde
