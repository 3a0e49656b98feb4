// Firing: Shooting and ShootingPhone, one implementation. Every Shot creates
// one projectile from its shot template at the muzzle (identity rotation, no parent)
// and restarts the shot sound of the object's audio source; ShootingPhone's
// ShotKnife creates the projectile without a sound.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

class ClassRegistry;

struct ShootingRow {
  const char* className;
  bool knife;  // has ShotKnife
};

class Shooting : public Behaviour {
 public:
  explicit Shooting(const ShootingRow& row) : row_(row) {}

  ObjectRef shotTemplate;  // the level data calls this field by its designer name
  ComponentRef<AudioSource> audioSource;
  ObjectRef startPos;

  void onFirstFrame() override;
  void Shot();
  void ShotKnife();

 private:
  void createShot();
  const ShootingRow& row_;
};

void registerShooting(ClassRegistry& r);

}  // namespace horde
