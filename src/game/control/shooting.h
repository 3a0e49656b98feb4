// Firing: Shooting and ShootingPhone, one implementation. Every Shot creates
// one projectile from its shot template at the muzzle (identity rotation, no parent)
// and restarts the shot sound of the object's audio source; ShootingPhone's
// ShotKnife creates the projectile without a sound.
#pragma once

#include <span>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

template <class T>
class ClassBuilder;

struct ShootingRow {
  const char* className;
  bool knife = false;  // has ShotKnife
};

class Shooting : public Behaviour {
 public:
  // Both rows behave alike here; what differs is described (describe).
  explicit Shooting(const ShootingRow& /*row*/) {}

  ObjectRef shotTemplate;
  ComponentRef<AudioSource> audioSource;
  ObjectRef startPos;

  void onFirstFrame() override;
  void shot();
  void shotKnife();

  static std::span<const ShootingRow> rows();
  static void describe(ClassBuilder<Shooting>& b, const ShootingRow& row);

 private:
  void createShot();
};

}  // namespace horde
