// Small movers that are not the player's own controls:
//   ZombieController  runs the zombie along x toward `player` while the
//                     planar distance (z ignored) is below agroDistance
//   MoveSystem        every frame places `Obj` one step of speed x frame
//                     time from its own object toward the "Player" object
//   emoji             (AxisWalker) a walker driven by the input axis "Horizontal"
// None of them keeps state between frames beyond its references.
#pragma once

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/physics.h"
#include "engine/vec.h"

namespace horde {

template <class T>
class ClassBuilder;

class ZombieController : public Behaviour {
 public:
  ComponentRef<Body> body;  // own body, found before the first frame
  ObjectRef player;
  float speed = 0;
  float agroDistance = 0;

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(ClassBuilder<ZombieController>& b);

 private:
  // Velocity (-speed, 0) or (speed, 0) toward the player; equal x: unchanged.
  void startHunting(float zombieX, float playerX);
};

class MoveSystem : public Behaviour {
 public:
  static constexpr const char* kTargetTag = "Player";

  float speed = 3;
  ObjectRef target;  // the first "Player" object, found before the first frame
  ObjectRef moved;   // the object placed each frame

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(ClassBuilder<MoveSystem>& b);

  // The point at most `step` from `from` on the line to `to` (`to` itself
  // when it is nearer; a negative step moves away).
  static Vec3 stepToward(Vec3 from, Vec3 to, float step);
};

class AxisWalker : public Behaviour {
 public:
  static constexpr const char* kClassLabel = "emoji";
  static constexpr const char* kAxis = "Horizontal";

  ComponentRef<Body> body;
  Vec2 moveVector;  // x mirrors the last axis value
  float speed = 2;

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(ClassBuilder<AxisWalker>& b);

 private:
  void walk();
};

}  // namespace horde
