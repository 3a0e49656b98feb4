// Touch-button running and jumping. The buttons only latch a speed; every
// physics step overwrites the body's horizontal velocity with it, leaving the
// vertical one to physics. Jump tests a 0.1 circle at the foot point and, on
// ground, replaces the vertical speed with jumpForce.
#pragma once

#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/physics.h"

namespace horde {

template <class T>
class ClassBuilder;

class Phone : public Behaviour {
 public:
  static constexpr float kGroundRadius = 0.1f;

  ComponentRef<Body> body;
  float jumpForce = 0;
  float speed = 0;
  ObjectRef groundCheck;
  LayerMask layerGround;
  float horizontalspeed = 0;

  void onFirstFrame() override;
  void onPhysicsStep() override;

  void leftButtonDown();
  void rightButtonDown();
  void stop();
  void jump();

  static void describe(ClassBuilder<Phone>& b);

 private:
  bool onGround();
};

}  // namespace horde
